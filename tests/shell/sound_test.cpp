// Sound effects, speech and music as the game asks for them: effects from a
// cached archive by row and variation, placed by the tactical view; the
// announcer's queue; the theme player's queue, fades, repeat, shuffle and
// limits. All on the headless sound device and the manual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/housefixture.h"
#include "library/mix.h"
#include "library/sound.h"
#include "library/sounddec.h"
#include "net/session.h"
#include "platform/audio.h"
#include "platform/timer.h"
#include "shell/cmdline.h"
#include "shell/init.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "shell/speech.h"
#include "shell/theme.h"
#include "support/testsupport.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/mixwriter.h"
#include "tools/datakit/sounds.h"
#include "ui/options.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Tone(double hz, double seconds)
{
    datakit::SoundFormat format;
    format.Coding = datakit::SoundCoding::Raw;
    return datakit::Make_Sound(datakit::Synth_Chord({hz}, seconds, 22050, 9000), format);
}

// A working directory with a cached "SOUNDS.MIX" of a few effects and loose
// speech and theme files, the sound system started headless.
class Sounds : public testing::Test {
protected:
    void SetUp() override
    {
        Old = std::filesystem::current_path();
        std::filesystem::current_path(Dir.Path());
        Bytes lying = Tone(500, 0.05);
        lying[2] = 0xFF;  // the header's size claims far more than the entry
        lying[3] = 0xFF;
        auto mix = datakit::Build_Mix({{"KVBEEP1.AUD", Tone(880, 0.1)},
                                       {"ACKNO.V00", Tone(300, 0.1)},
                                       {"ACKNO.V01", Tone(310, 0.1)},
                                       {"ACKNO.V02", Tone(320, 0.1)},
                                       {"ACKNO.V03", Tone(330, 0.1)},
                                       {"GUN5.AUD", lying}},
                                      true);
        ASSERT_TRUE(mix && datakit::Write_File("SOUNDS.MIX", *mix));
        Effects = std::make_unique<MixArchiveClass>("SOUNDS.MIX", nullptr);
        ASSERT_TRUE(Effects->Cache());

        platform::Manual_Clock_Enable(true);
        ASSERT_TRUE(Init_Sound(nullptr, 16, false, 22050, 0));
        SavedOptions = PlayerOptions;
        PlayerOptions = PlayerOptionsClass();
        // The buffer an earlier test's heaps made stays theirs, and comes
        // back afterwards.
        SavedSpeechBuffer = SpeechBuffer;
        SpeechBuffer = new uint8_t[SPEECH_BUFFER_SIZE];
        QueuedSpeech = PlayingSpeech = BufferedSpeech = VOX_NONE;
        QuietMode = false;
    }
    void TearDown() override
    {
        Silence_Speech();
        Shutdown_Sound();
        delete[] SpeechBuffer;
        SpeechBuffer = SavedSpeechBuffer;
        QueuedSpeech = PlayingSpeech = BufferedSpeech = VOX_NONE;
        PlayerOptions = SavedOptions;
        QuietMode = false;
        platform::Manual_Clock_Enable(false);
        Effects.reset();
        std::filesystem::current_path(Old);
    }
    // Lets the sound play for a while, serviced once a frame.
    static void Run_For(unsigned ms)
    {
        for (unsigned t = 0; t < ms; t += 16) {
            platform::Manual_Clock_Advance(16);
            Service_Sound();
        }
        platform::Audio_Take_Output();
    }

    testsupport::TempDir Dir;
    std::filesystem::path Old;
    std::unique_ptr<MixArchiveClass> Effects;
    PlayerOptionsClass SavedOptions;
    uint8_t* SavedSpeechBuffer = nullptr;
};

TEST_F(Sounds, EffectsPlayTheirRowsFileByVariation)
{
    struct Case {
        int effect;
        int variation;
        const char* file;  // null: nothing plays
    } cases[] = {
        {5, -3, "ACKNO.V00"}, {5, -4, "ACKNO.V02"}, {5, 1, "ACKNO.V01"}, {5, 4, "ACKNO.V03"}, {5, 0, "ACKNO.V03"},
        {62, -7, "KVBEEP1.AUD"},  // not a variant row
        {9, 1, nullptr},          // "none"
        {-1, 1, nullptr},   {132, 1, nullptr}, {1000, 1, nullptr},
        {108, 1, nullptr},  // GUN5: its header claims more than the archive holds
        {0, 1, nullptr},    // GIRLOKAY: not in the archive
    };
    for (const Case& c : cases) {
        Stop_All_Sound();
        int channel = Play_Sound_Effect(c.effect, FixedClass(1, 1), c.variation, 0);
        if (c.file == nullptr) {
            EXPECT_EQ(channel, -1) << c.effect << " " << c.variation;
        } else {
            ASSERT_GE(channel, 0) << c.file;
            EXPECT_TRUE(Is_Sample_Playing(MixArchiveClass::Retrieve(c.file))) << c.file;
        }
    }
    EXPECT_EQ(Sound_Effect_By_Name("ackno"), 5);
    EXPECT_EQ(Sound_Effect_By_Name(nullptr), -1);
    EXPECT_STREQ(Sound_Effect_Name(-1), "none");
}

// Every sound the screens take from the archives to play in place (the map
// screen's wipes, the score screen's ticks, the briefing's) is checked
// against its entry first.
TEST_F(Sounds, ASoundTakenFromTheArchivesIsWholeOrNone)
{
    EXPECT_EQ(Find_Sample("KVBEEP1.AUD"), MixArchiveClass::Retrieve("KVBEEP1.AUD"));
    EXPECT_NE(Find_Sample("KVBEEP1.AUD"), nullptr);
    EXPECT_EQ(Find_Sample("GUN5.AUD"), nullptr) << "its header claims more than the entry holds";
    EXPECT_NE(MixArchiveClass::Retrieve("GUN5.AUD"), nullptr);
    EXPECT_EQ(Find_Sample("MAPWIPE2.AUD"), nullptr) << "not in the archive";
}

TEST_F(Sounds, NothingSoundsWhenQuietAtVolumeZeroOrWithoutASoundSystem)
{
    ASSERT_GE(Play_Sound_Effect(62), 0);
    PlayerOptions.Volume = FixedClass();
    EXPECT_EQ(Play_Sound_Effect(62), -1);
    Speak(VOX_UNIT_LOST);
    EXPECT_EQ(QueuedSpeech, VOX_NONE);
    EXPECT_FALSE(Speech_Busy());
    PlayerOptions.Volume = FixedClass(1, 2);
    QuietMode = true;
    EXPECT_EQ(Play_Sound_Effect(62), -1);
    QuietMode = false;
    Shutdown_Sound();
    EXPECT_EQ(Play_Sound_Effect(62), -1);
}

TEST_F(Sounds, PlacedEffectsFadeAndPanOutsideTheView)
{
    Map.Set_Map_Dimensions(1, 1, 100, 100);
    Map.TacticalCoord = Cell_Center_Coord(20 + 20 * 128) & 0xFF00FF00u;  // corner cell (20, 20)
    Map.TacLeptonWidth = 20 * 256;
    Map.TacLeptonHeight = 16 * 256;
    struct Case {
        int column, row;
        int volume;  // raw, after the player's 0.8
        int pan;
    } cases[] = {
        {25, 25, 204, 0},          // inside the view
        {50, 25, -1, 20 * 1024},   // 20 columns right of the centre (30)
        {5, 25, -1, -25 * 1024},   // left of it
        {35, 50, -1, 0},           // below the view, within half its width of the centre
        {127, 20, -1, 32767},      // held to the right edge
    };
    for (const Case& c : cases) {
        COORDINATE where = Cell_Center_Coord(c.column + c.row * 128);
        FixedClass volume;
        int pan = 0;
        Effect_Volume_And_Pan(where, volume, pan);
        EXPECT_EQ(pan, c.pan) << c.column << "," << c.row;
        if (c.volume >= 0) {
            EXPECT_EQ(volume, FixedClass(1, 1));
        } else {
            int cells = Distance_Between(where, Map.TacticalCoord) / 256;
            EXPECT_EQ(volume.Raw(), 256 - std::min(255, cells * 256 / 100)) << c.column << "," << c.row;
        }
    }
    // 0 and 1 are no place: full and centred, as when there is no map.
    for (COORDINATE nowhere : {COORDINATE(0), COORDINATE(1)}) {
        FixedClass volume;
        int pan = 5;
        Effect_Volume_And_Pan(nowhere, volume, pan);
        EXPECT_EQ(volume, FixedClass(1, 1));
        EXPECT_EQ(pan, 0);
    }
    Map.PlayfieldWidth = 0;  // no map
    FixedClass volume;
    int pan = 5;
    Effect_Volume_And_Pan(Cell_Center_Coord(90 + 90 * 128), volume, pan);
    EXPECT_EQ(volume, FixedClass(1, 1));
    EXPECT_EQ(pan, 0);
}

TEST_F(Sounds, SpeechQueuesOneLineAndReplaysFromTheBuffer)
{
    ASSERT_TRUE(datakit::Write_File("UNITLST1.AUD", Tone(200, 0.3)));
    ASSERT_TRUE(datakit::Write_File("NAVYLST1.AUD", Tone(250, 0.3)));
    Speak(VOX_UNIT_LOST);
    EXPECT_EQ(PlayingSpeech, VOX_UNIT_LOST);
    EXPECT_EQ(BufferedSpeech, VOX_UNIT_LOST);
    EXPECT_TRUE(Speech_Busy());
    // The same line while it plays from its file: nothing.
    Speak(VOX_UNIT_LOST);
    EXPECT_EQ(QueuedSpeech, VOX_NONE);
    // Another waits until it ends; a third is dropped.
    Speak(VOX_SHIP_LOST);
    EXPECT_EQ(QueuedSpeech, VOX_SHIP_LOST);
    Speak(VOX_UNIT_SOLD);
    EXPECT_EQ(QueuedSpeech, VOX_SHIP_LOST);
    Run_For(400);
    Speech_Service();
    EXPECT_EQ(PlayingSpeech, VOX_SHIP_LOST);
    EXPECT_EQ(QueuedSpeech, VOX_NONE);
    Run_For(400);
    EXPECT_FALSE(Speech_Busy());
    // Asked again, the buffered line replays without counting as playing.
    Speak(VOX_SHIP_LOST);
    EXPECT_EQ(PlayingSpeech, VOX_NONE);
    EXPECT_TRUE(Is_Sample_Playing(SpeechBuffer));
    Speak(VOX_SHIP_LOST);
    EXPECT_EQ(QueuedSpeech, VOX_SHIP_LOST);  // heard once more after this one
    Silence_Speech();
    EXPECT_EQ(QueuedSpeech, VOX_NONE);
    EXPECT_FALSE(Is_Sample_Playing(SpeechBuffer));
    // A missing file plays nothing and keeps the buffer's line.
    Speak(VOX_UNIT_SOLD);
    EXPECT_EQ(PlayingSpeech, VOX_NONE);
    EXPECT_EQ(BufferedSpeech, VOX_SHIP_LOST);
    EXPECT_FALSE(Speech_Busy());
}

TEST_F(Sounds, SpeechHeadersAreCutToTheBytesRead)
{
    // A line longer than the buffer, and one whose header claims more than
    // the file holds: both play only what the buffer got.
    Bytes huge = Tone(200, 3.0);
    ASSERT_GT(huge.size(), 60000u);
    ASSERT_TRUE(datakit::Write_File("BCT1.AUD", huge));
    Bytes lying = Tone(220, 0.1);
    lying[4] = 0x7F;
    ASSERT_TRUE(datakit::Write_File("REINFOR1.AUD", lying));
    ASSERT_TRUE(datakit::Write_File("CANCLD1.AUD", Bytes(8, 0)));  // no whole header
    struct Case {
        int speech;
        uint32_t size;  // bytes after the header
        bool plays;
    } cases[] = {
        {10, uint32_t(SPEECH_BUFFER_SIZE - SAMPLE_HEADER_SIZE), true},
        {11, uint32_t(lying.size() - SAMPLE_HEADER_SIZE), true},
        {12, 0, false},
    };
    for (const Case& c : cases) {
        Silence_Speech();
        Speech_Service();
        Speak(c.speech);
        EXPECT_EQ(PlayingSpeech == c.speech, c.plays) << c.speech;
        if (!c.plays) continue;
        SampleHeader header{};
        ASSERT_TRUE(Read_Sample_Header(SpeechBuffer, SPEECH_BUFFER_SIZE, header));
        EXPECT_EQ(header.Size, c.size) << c.speech;
        EXPECT_LE(header.UncompressedSize, c.size) << c.speech;
    }
    EXPECT_EQ(BufferedSpeech, VOX_NONE);  // the short file spoiled what it held
    Run_For(3000);
    EXPECT_STREQ(Speech_Name(-1), "none");
    EXPECT_STREQ(Speech_Name(115), "LOAD1");
}

// The theme player over short loose theme files.
class Themes : public Sounds {
protected:
    void SetUp() override
    {
        Sounds::SetUp();
        for (int theme : {0, 1, 2, 18, 19, 21}) {
            ASSERT_TRUE(datakit::Write_File(ThemePlayer.Audio_File_Name(theme), Tone(300 + 10 * theme, 2.0)));
        }
        ScoresPresent = true;
        Player = ThemeClass();
        Player.Check_Files();
        SavedPlayer = PlayerPtr;
        PlayerPtr = nullptr;
        Session.Type = GAME_NORMAL;
        ScenarioNumber = 1;
    }
    void TearDown() override
    {
        Player.Stop();
        PlayerPtr = SavedPlayer;
        ScenarioNumber = 0;
        ScoresPresent = false;
        // The other tests see every file present again.
        for (int theme = 0; theme < THEME_COUNT; ++theme) {
            ASSERT_TRUE(datakit::Write_File(ThemePlayer.Audio_File_Name(theme), Bytes(1, 0)));
        }
        Player.Check_Files();
        Sounds::TearDown();
    }
    // Frames of the game: the player's service once a frame.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            platform::Manual_Clock_Advance(16);
            Player.Service();
        }
    }
    ThemeClass Player;
    HouseClass* SavedPlayer = nullptr;
};

TEST_F(Themes, TheFollowingThemeRepeatsCountsOnOrShuffles)
{
    // Present: 0, 1, 2, 18 (in rotation) and 19, 21 (not).
    EXPECT_EQ(Player.Following_Theme(THEME_QUIET), THEME_QUIET);
    EXPECT_EQ(Player.Following_Theme(21), 21);  // INTRO repeats by its row
    EXPECT_EQ(Player.Following_Theme(19), 19);  // so does MAP
    EXPECT_EQ(Player.Following_Theme(18), 0);   // 19..21 skipped, wraps to 0
    EXPECT_EQ(Player.Following_Theme(THEME_NONE), 0);
    EXPECT_EQ(Player.Following_Theme(0), 1);
    EXPECT_EQ(Player.Following_Theme(2), 18);
    PlayerOptions.IsScoreRepeat = true;
    EXPECT_EQ(Player.Following_Theme(2), 2);
    PlayerOptions.IsScoreRepeat = false;
    PlayerOptions.IsScoreShuffle = true;
    for (int i = 0; i < 50; ++i) {
        int pick = Player.Following_Theme(1);
        EXPECT_TRUE(pick == 0 || pick == 2 || pick == 18) << pick;
    }
    PlayerOptions.IsScoreShuffle = false;
}

TEST_F(Themes, TheChoiceEndsWhenNoOtherThemeMayPlay)
{
    for (int theme : {1, 2, 18}) std::filesystem::remove(ThemePlayer.Audio_File_Name(theme));
    Player.Check_Files();
    EXPECT_EQ(Player.Following_Theme(0), 0);  // only itself
    PlayerOptions.IsScoreShuffle = true;
    EXPECT_EQ(Player.Following_Theme(0), 0);
    std::filesystem::remove(ThemePlayer.Audio_File_Name(0));
    Player.Check_Files();
    EXPECT_EQ(Player.Following_Theme(0), THEME_NONE);
    PlayerOptions.IsScoreShuffle = false;
    EXPECT_EQ(Player.Following_Theme(THEME_NONE), THEME_NONE);
}

TEST_F(Themes, HousesSessionsAndScenariosLimitTheAutomaticChoice)
{
    for (int theme : {3, 4, 5, 6, 7}) ASSERT_TRUE(datakit::Write_File(ThemePlayer.Audio_File_Name(theme), Bytes(1, 0)));
    Player.Check_Files();
    HouseWorld world;
    HouseClass* allies = HouseClass::Create(HOUSE_GREECE);
    HouseClass* soviet = HouseClass::Create(HOUSE_USSR);
    ASSERT_TRUE(allies && soviet);
    PlayerPtr = allies;
    for (int theme : {1, 3, 5, 7}) EXPECT_FALSE(Player.May_Play(theme)) << theme;
    for (int theme : {0, 2, 4, 6}) EXPECT_TRUE(Player.May_Play(theme)) << theme;
    PlayerPtr = soviet;
    for (int theme : {1, 3, 5, 7}) EXPECT_TRUE(Player.May_Play(theme)) << theme;
    EXPECT_FALSE(Player.May_Play(0));
    PlayerPtr = nullptr;
    // Not a row: always.
    EXPECT_TRUE(Player.May_Play(-1));
    EXPECT_TRUE(Player.May_Play(22));
    // From a later scenario on, but only in a campaign; by number it plays.
    int scenario = Player.Theme_Scenario(2);
    uint32_t owners = Player.Theme_Owners(2);
    Player.Set_Theme_Limits(2, 5, owners);
    EXPECT_FALSE(Player.May_Play(2));
    ScenarioNumber = 5;
    EXPECT_TRUE(Player.May_Play(2));
    ScenarioNumber = 1;
    Session.Type = GAME_IPX;
    EXPECT_TRUE(Player.May_Play(2));
    Session.Type = GAME_NORMAL;
    EXPECT_GE(Player.Play_Theme(2), 0);
    EXPECT_TRUE(Player.Is_Theme_Playing());
    Player.Set_Theme_Limits(2, scenario, owners);
    for (int theme : {3, 4, 5, 6, 7}) std::filesystem::remove(ThemePlayer.Audio_File_Name(theme));
}

TEST_F(Themes, AQueuedThemeFollowsTheFadeAndTheFirstRequestWins)
{
    Player.Queue_Theme(21);
    Frames(1);
    EXPECT_EQ(Player.What_Is_Playing(), 21);
    EXPECT_EQ(Player.Queued_Theme(), THEME_PICK);
    EXPECT_TRUE(Player.Is_Theme_Playing());
    // Two real requests while one plays: the first wins, the second is gone.
    Player.Queue_Theme(0);
    Player.Queue_Theme(1);
    EXPECT_EQ(Player.Queued_Theme(), 0);
    Frames(100);  // the fade of 60 ticks ends, then 0 starts
    EXPECT_EQ(Player.What_Is_Playing(), 0);
    // 0 ends by itself (two seconds): its follower starts.
    Frames(150);
    EXPECT_EQ(Player.What_Is_Playing(), 1);
    // Fading out to nothing: nothing follows until asked.
    Player.Queue_Theme(THEME_NONE);
    Frames(100);
    EXPECT_FALSE(Player.Is_Theme_Playing());
    EXPECT_EQ(Player.Queued_Theme(), THEME_NONE);
    Frames(10);
    EXPECT_FALSE(Player.Is_Theme_Playing());
}

TEST_F(Themes, QuietStaysOffAndInterruptRestartsTheTheme)
{
    Player.Queue_Theme(21);
    Frames(1);
    Player.Interrupt();
    EXPECT_FALSE(Player.Is_Theme_Playing());
    EXPECT_EQ(Player.Queued_Theme(), 21);
    // The window's return asks to pick, which the waiting theme outranks.
    Player.Stop();
    Player.Queue_Theme(THEME_PICK);
    Frames(1);
    EXPECT_EQ(Player.What_Is_Playing(), 21);
    Player.Queue_Theme(THEME_QUIET);
    Frames(100);
    EXPECT_EQ(Player.What_Is_Playing(), THEME_QUIET);
    Frames(30);
    EXPECT_EQ(Player.What_Is_Playing(), THEME_QUIET);
    EXPECT_FALSE(Player.Is_Theme_Playing());
    Player.Queue_Theme(THEME_PICK);  // not a real theme: still quiet
    Frames(30);
    EXPECT_EQ(Player.What_Is_Playing(), THEME_QUIET);
    Player.Queue_Theme(18);
    Frames(1);
    EXPECT_EQ(Player.What_Is_Playing(), 18);
}

TEST_F(Themes, ARealThemeAskedForRightAfterQuietPlays)
{
    // A mission without movies or briefing: quiet, then its theme, with no
    // frame between the two requests.
    Player.Queue_Theme(21);
    Frames(1);
    Player.Queue_Theme(THEME_QUIET);
    Player.Queue_Theme(0);
    EXPECT_EQ(Player.Queued_Theme(), 0);
    Frames(100);
    EXPECT_EQ(Player.What_Is_Playing(), 0);
    EXPECT_TRUE(Player.Is_Theme_Playing());
}

TEST_F(Themes, BadNumbersMissingFilesAndSilenceChangeNothing)
{
    for (int theme : {-4, -100, 22, 127}) {
        Player.Queue_Theme(theme);
        EXPECT_EQ(Player.Queued_Theme(), THEME_NONE) << theme;
        EXPECT_EQ(Player.Play_Theme(theme), -1) << theme;
        EXPECT_EQ(Player.What_Is_Playing(), THEME_NONE) << theme;
    }
    // A theme without a file: no stream, and the queue goes on.
    EXPECT_EQ(Player.Play_Theme(5), -1);
    EXPECT_FALSE(Player.Is_Theme_Playing());
    Player.Queue_Theme(5);
    Frames(1);
    EXPECT_EQ(Player.What_Is_Playing(), 5);
    EXPECT_FALSE(Player.Is_Theme_Playing());
    Frames(1);
    EXPECT_EQ(Player.What_Is_Playing(), 18);  // counted on from 6: the next present in rotation
    Player.Stop();
    PlayerOptions.ScoreVolume = FixedClass();
    Player.Queue_Theme(1);
    Frames(5);
    EXPECT_EQ(Player.Queued_Theme(), THEME_NONE);  // not remembered
    EXPECT_FALSE(Player.Is_Theme_Playing());
    PlayerOptions.ScoreVolume = FixedClass(1, 2);
    ScoresPresent = false;
    Player.Queue_Theme(1);
    EXPECT_EQ(Player.Play_Theme(1), -1);
    ScoresPresent = true;
    EXPECT_STREQ(Player.Audio_File_Name(22), "");
    EXPECT_EQ(Player.Length_In_Seconds(0), 200);
    EXPECT_EQ(Player.Length_In_Seconds(-1), 0);
    EXPECT_EQ(Player.Full_Name(22), nullptr);
}

}  // namespace
