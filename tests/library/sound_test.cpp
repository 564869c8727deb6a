/*
 * Runs the sound system against a headless audio device and compares what the mixer puts out,
 * sample by sample, with PCM worked out separately. Most tests use a fixture with a manual clock:
 * advancing it makes the due refill passes run, Service_Sound does the game thread's share, and
 * Audio_Take_Output hands over the sound made since the last call. Expected output is the raw or
 * decoded PCM put through the mixer's gain. The tests also read the global SoundChannels table and
 * inject device faults, so the fixture has to put the global state back after each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "library/buffer.h"
#include "library/ddraw.h"
#include "library/sound.h"
#include "library/soundfile.h"
#include "platform/audio.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "tests/library/display_fixture.h"
#include "tests/library/sound_support.h"
#include "tests/support/testsupport.h"
#include "tools/datakit/sounds.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Pcm = std::vector<int16_t>;

// Filled by Record_Box with one "caption: text" entry for each message box, and emptied before
// each use.
std::vector<std::string> Boxes;

// Stands in for the real message box; the IDOK answer lets the caller go on as if the user had
// closed it.
int Record_Box(const char* caption, const char* text, unsigned)
{
    Boxes.push_back(std::string(caption) + ": " + text);
    return platform::IDOK;
}

// A tone whose every sample differs from its neighbours, so that a
// misplaced piece shows.
Pcm Tone(double seconds, double amplitude = 8000)
{
    return datakit::Synth_Sweep(300, 2000, seconds, 22050, amplitude);
}

// Raw coding loses nothing, so tests can compare the output with the PCM they passed in. The rate
// goes into the header unchecked, which lets a test write a rate of 0.
Bytes Raw16(const Pcm& pcm, uint16_t rate = 22050)
{
    datakit::SoundFormat format;
    format.Coding = datakit::SoundCoding::Raw;
    format.Rate = rate;
    return datakit::Make_Sound(pcm, format);
}

// IMA coding is lossy, so the output must be compared with Decoded(file) and not with the PCM
// given here.
Bytes Ima16(const Pcm& pcm)
{
    return datakit::Make_Sound(pcm, datakit::SoundFormat{});
}

// The PCM a whole 16-bit mono file decodes to.
Pcm Decoded(const Bytes& file)
{
    SampleHeader header{};
    return Samples_Of(Decode_Sound_File(file, header));
}

// What the mixer makes of samples at a volume in hundredths of a decibel.
Pcm Gained(const Pcm& pcm, int32_t volume)
{
    int32_t gain = platform::Audio_Volume_Gain(volume);
    Pcm out(pcm.size());
    // The gain is a 16-bit fraction. At -11 it is 64711, so a sample of 8000 becomes 8000 * 64711
    // / 65536, cut to 7899. The shift rounds negative samples down, so -8000 becomes -7900.
    for (size_t i = 0; i < pcm.size(); ++i) out[i] = static_cast<int16_t>((static_cast<int64_t>(pcm[i]) * gain) >> 16);
    return out;
}

Pcm Slice(const Pcm& pcm, size_t from, size_t count)
{
    // The start is clamped before the count, so the subtraction below cannot wrap. A range past
    // the end gives a shorter result, and a comparison with the full length then fails without
    // reading out of bounds.
    from = std::min(from, pcm.size());
    count = std::min(count, pcm.size() - from);
    return Pcm(pcm.begin() + from, pcm.begin() + from + count);
}

int32_t Buffer_Volume(int channel)
{
    // The tests expect only negative volumes, so a 1 left in place shows that the call stored
    // nothing.
    int32_t volume = 1;
    platform::Audio_Get_Volume(SoundChannels[channel].Buffer, &volume);
    return volume;
}

// The sound system started on a headless device and the manual clock.
struct SoundSystem : testing::Test {
    testsupport::TempDir Dir;
    platform::MessageBoxHook OldHook = nullptr;

    void SetUp() override
    {
        // The device choice, the clock and the message box hook must be in place before
        // Init_Sound, which opens the device and may show a box.
        setenv("VANTREL_AUDIO", "headless", 1);
        platform::Manual_Clock_Enable(true);
        Boxes.clear();
        OldHook = platform::Set_Message_Box_Hook(Record_Box);
        // A sound cannot start without the focus, so each test begins with it.
        AppInFocus = 1;
        ASSERT_TRUE(Init_Sound(nullptr, 16, false, 22050, 0));
        // Drops whatever was put out during the start, so that index 0 of the first output a test
        // takes is the moment its own sound starts.
        platform::Audio_Take_Output();
    }
    void TearDown() override
    {
        // The system is shut down while the manual clock and the box hook are still in force; they
        // are taken away last.
        Shutdown_Sound();
        LostBufferCallback = nullptr;
        StreamLowImpact = 0;
        AppInFocus = 1;
        // Faults armed but not used up would otherwise strike the next test.
        platform::Audio_Clear_Faults();
        platform::Set_Message_Box_Hook(OldHook);
        platform::Manual_Clock_Enable(false);
    }

    // Runs the game for ms milliseconds, one frame (and Service_Sound)
    // every 66 ms, and returns the sound of that time.
    static Pcm Play_For(unsigned ms)
    {
        for (unsigned t = 0; t < ms;) {
            // The last step is cut to what is left: 300 ms runs as four steps of 66 and one of 36.
            unsigned step = std::min(66u, ms - t);
            // The clock moves first, so the refill passes due in this frame have run before
            // Service_Sound looks at the channels.
            platform::Manual_Clock_Advance(step);
            Service_Sound();
            t += step;
        }
        return platform::Audio_Take_Output();
    }

    std::string Write_File(const std::string& name, const Bytes& data)
    {
        std::string path = Dir.File(name);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // An empty vector may have a null data pointer, so nothing is written for it and the file
        // is simply left empty.
        if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
        return path;
    }
};

TEST_F(SoundSystem, IdleChannelsGoFromTheTopThenByPriority)
{
    // Two seconds of sound on a clock that stands still: no channel becomes idle during the test,
    // so from the sixth start on only priority decides.
    Bytes long_sound = Raw16(Pcm(44100, 100));
    const int priorities[5] = {50, 40, 30, 60, 70};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Play_Sample(long_sound.data(), priorities[i], 255, 0), 4 - i);
    }
    // Channel 0 has 70, 1 has 60, 2 has 30, 3 has 40, 4 has 50.
    struct {
        // The cases depend on their order, because each successful start leaves its priority on
        // the channel for the next case.
        int Priority;
        int Channel;
    } cases[] = {
        {20, -1},  // below every playing sound
        {35, 2},   // the lowest-numbered channel not above the request
        {35, 2},   // equal priority replaces
        {45, 2},   // 2 holds 35 now, below 3's 40 in number order
        {100, 0},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Play_Sample(long_sound.data(), c.Priority, 255, 0), c.Channel) << c.Priority;
    }
    // The channels now hold 100, 60, 45, 40 and 50, and a request of 10 is below them all.
    EXPECT_EQ(Get_Free_Channel(10), SOUND_NO_CHANNEL);
}

TEST_F(SoundSystem, StartsThatCannotStartGiveNoChannel)
{
    Bytes sound = Raw16(Pcm(100, 1));
    EXPECT_EQ(Play_Sample_On_Channel(nullptr, 1, 255, 0, 1), SOUND_NO_CHANNEL);
    EXPECT_EQ(Play_Sample_On_Channel(sound.data(), 1, 255, 0, -1), SOUND_NO_CHANNEL);
    EXPECT_EQ(Play_Sample_On_Channel(sound.data(), 1, 255, 0, 5), SOUND_NO_CHANNEL);
    // Without the focus the primary buffer cannot be restarted.
    AppInFocus = 0;
    EXPECT_EQ(Play_Sample(sound.data(), 1, 255, 0), SOUND_NO_CHANNEL);
    // The failed start must give back the channel it had picked; the next line of starts gets
    // channel 4 again.
    EXPECT_EQ(SoundChannels[4].IsBusy, 0);
    AppInFocus = 1;
    EXPECT_EQ(Play_Sample(sound.data(), 1, 255, 0), 4);
    Shutdown_Sound();
    EXPECT_EQ(Play_Sample(sound.data(), 1, 255, 0), SOUND_NO_CHANNEL);
}

// With a display: a locked page holds every sound back.
struct SoundWithDisplay : DisplayTest {
    void SetUp() override
    {
        // The display comes up before the sound and goes down after it, since starting a sound
        // looks at the page locks.
        DisplayTest::SetUp();
        setenv("VANTREL_AUDIO", "headless", 1);
        ASSERT_TRUE(Init_Sound(nullptr, 16, false, 22050, 0));
    }
    void TearDown() override
    {
        Shutdown_Sound();
        DisplayTest::TearDown();
    }
};

TEST_F(SoundWithDisplay, NothingStartsWhileAPageIsLocked)
{
    HiddenPage.Init(640, 400, nullptr, 0, GBC_VIDEOMEM);
    ASSERT_TRUE(HiddenPage.Lock());
    ASSERT_NE(HiddenPage.Get_LockCount(), 0);
    Bytes sound = Raw16(Pcm(100, 1));
    // "No channel", never 0, which is a channel.
    EXPECT_EQ(Play_Sample(sound.data(), 1, 255, 0), SOUND_NO_CHANNEL);
    // The same sound starts once the lock count is back at 0, so it was the lock alone that held
    // it back.
    HiddenPage.Unlock();
    EXPECT_EQ(HiddenPage.Get_LockCount(), 0);
    EXPECT_EQ(Play_Sample(sound.data(), 1, 255, 0), 4);
    HiddenPage.Release_Surface();
}

TEST_F(SoundSystem, RatesNearTheStartRatePlayAtItAndOthersRebuildTheBuffer)
{
    struct {
        // Closeness is measured from the start rate of 22050, not from the rate the channel had
        // last. 23999 is 1949 away and plays at 22050; 24000 is 1950 away and gets its own rate.
        uint16_t Rate;
        int Played;
    } cases[] = {{22000, 22050}, {23999, 22050}, {20000, 20000}, {24000, 24000}, {22050, 22050}, {11025, 11025}};
    for (auto& c : cases) {
        Bytes sound = Raw16(Pcm(100, 1), c.Rate);
        // One fixed channel is used so that each case meets the buffer the case before it left,
        // including the way back from 24000 to 22050.
        ASSERT_EQ(Play_Sample_On_Channel(sound.data(), 1, 255, 0, 2), 2);
        EXPECT_EQ(SoundChannels[2].Rate, c.Played) << c.Rate;
        Stop_Sample(2);
    }
    datakit::SoundFormat eight;
    eight.Coding = datakit::SoundCoding::Raw;
    eight.Sixteen = false;
    Bytes sound = datakit::Make_Sound(Pcm(100, 1), eight);
    ASSERT_EQ(Play_Sample_On_Channel(sound.data(), 1, 255, 0, 2), 2);
    // The flag holds SAMPLE_16BIT for 16-bit sound, so 0 means that the buffer was rebuilt for 8
    // bits.
    EXPECT_EQ(SoundChannels[2].BitsFlag, 0);
}

TEST_F(SoundSystem, AShortSampleIsFollowedBySilenceAndEnds)
{
    Pcm tone = Tone(0.045);  // 992 samples: less than one piece
    Bytes sound = Raw16(tone);
    int channel = Play_Sample(sound.data(), 10, 255, 0);
    ASSERT_EQ(channel, 4);
    // The whole sound went into the buffer at the start, so there is nothing for the refill to
    // fetch.
    EXPECT_EQ(SoundChannels[channel].OnePiece, 1);
    EXPECT_TRUE(Sample_Status(channel));
    EXPECT_TRUE(Is_Sample_Playing(sound.data()));
    Pcm out = Play_For(300);
    // -11 is the attenuation of full volume, 255 for both the sound and the effects setting, so
    // even the loudest sound is slightly scaled.
    EXPECT_EQ(Slice(out, 0, tone.size()), Gained(tone, -11));
    // The buffer is longer than the sound; old data left behind the 992 samples would be heard
    // here.
    EXPECT_EQ(Slice(out, tone.size(), 4000), Pcm(4000, 0));
    EXPECT_FALSE(Sample_Status(channel));
    EXPECT_FALSE(Is_Sample_Playing(sound.data()));
}

TEST_F(SoundSystem, AnEightBitTailIsSilentToo)
{
    datakit::SoundFormat eight;
    eight.Coding = datakit::SoundCoding::Raw;
    eight.Sixteen = false;
    Bytes sound = datakit::Make_Sound(Pcm(500, 0x4000), eight);  // 0xC0: a steady positive level
    ASSERT_NE(Play_Sample(sound.data(), 10, 255, 0), SOUND_NO_CHANNEL);
    Pcm out = Play_For(100);
    // 0xC0 is 0x40 above the 8-bit middle, which is 16384 as a 16-bit sample; times 64711 / 65536
    // that gives 16177.
    EXPECT_EQ(Slice(out, 0, 500), Pcm(500, static_cast<int16_t>((0x40 * 256 * 64711) >> 16)));
    // After the data the buffer holds 0x80, which is silence; 0 would be the
    // loudest negative level.
    EXPECT_EQ(Slice(out, 500, 1500), Pcm(1500, 0));
}

TEST_F(SoundSystem, ALongSamplePlaysWholeThroughTheRefill)
{
    Bytes sound = Ima16(Tone(1.5));
    Pcm expected = Decoded(sound);
    ASSERT_EQ(expected.size(), 33075u);
    int channel = Play_Sample(sound.data(), 10, 255, 0);
    ASSERT_NE(channel, SOUND_NO_CHANNEL);
    // Only the beginning is decoded at the start. The rest comes in through refill passes, and the
    // exact comparison below shows a piece lost, doubled or out of place.
    EXPECT_EQ(SoundChannels[channel].MoreData, 1);
    Pcm out = Play_For(2000);
    ASSERT_GE(out.size(), expected.size() + 4000);
    EXPECT_EQ(Slice(out, 0, expected.size()), Gained(expected, -11));
    EXPECT_EQ(Slice(out, expected.size(), 4000), Pcm(4000, 0));
    EXPECT_FALSE(Sample_Status(channel));
}

TEST_F(SoundSystem, VolumesBecomeAttenuation)
{
    Bytes sound = Raw16(Pcm(44100, 1));
    struct {
        // The effects volume and the sound's own volume work together, and if either is 0 the
        // result is the floor of -1000.
        int SampleVolume, Volume;
        int32_t Hundredths;
    } cases[] = {{255, 255, -11}, {255, 0, -1000}, {128, 255, -503}, {0, 255, -1000}};
    for (auto& c : cases) {
        Set_Sample_Volume(c.SampleVolume);
        int channel = Play_Sample(sound.data(), 10, c.Volume, 0);
        ASSERT_NE(channel, SOUND_NO_CHANNEL);
        EXPECT_EQ(Buffer_Volume(channel), c.Hundredths) << c.SampleVolume << " " << c.Volume;
        Stop_Sample(channel);
    }
    // The setter returns the previous value, here the 0 of the last case, and keeps only the low
    // byte of the new one: 300 becomes 44.
    EXPECT_EQ(Set_Sample_Volume(300), 0);
    EXPECT_EQ(Set_Sample_Volume(255), 300 & 255);
}

TEST_F(SoundSystem, FadesRunFromTheSoundsOwnVolumeToSilenceThenStop)
{
    Bytes sound = Raw16(Pcm(22050 * 3, 1000));
    Set_Sample_Volume(128);
    int channel = Play_Sample(sound.data(), 10, 255, 0);
    ASSERT_NE(channel, SOUND_NO_CHANNEL);
    int32_t start = Buffer_Volume(channel);
    EXPECT_EQ(start, -503);
    // The result is the step for each pass, rounded up by the + 1: 32640 / 60 + 1 = 545. The 32640
    // is 255 * 128 and is also the starting level in the timer tests, which leave the effects
    // volume alone.
    EXPECT_EQ(Fade_Out_Channel(channel, 60), 32640 / 60 + 1);
    platform::Manual_Clock_Advance(25);  // one refill pass
    EXPECT_EQ(SoundChannels[channel].Volume, 32640 - 545);
    EXPECT_NEAR(Buffer_Volume(channel), start, 15);  // no jump at the start of the fade
    // That makes 59 passes and leaves 32640 - 59 * 545 = 485. The 60th pass would go below zero,
    // so the volume stops at 0.
    platform::Manual_Clock_Advance(25 * 58);
    EXPECT_GT(SoundChannels[channel].Volume, 0);
    EXPECT_TRUE(Sample_Status(channel));
    platform::Manual_Clock_Advance(25);
    EXPECT_EQ(SoundChannels[channel].Volume, 0);
    EXPECT_EQ(Buffer_Volume(channel), -1000);
    // The refill pass only brings the volume down; the channel is stopped here, by the game
    // thread's call.
    Service_Sound();
    EXPECT_FALSE(Sample_Status(channel));

    channel = Play_Sample(sound.data(), 10, 255, 0);
    // A fade over no time stops the sound at once and returns 0 for the step.
    EXPECT_EQ(Fade_Out_Channel(channel, 0), 0);
    EXPECT_FALSE(Sample_Status(channel));
    EXPECT_EQ(Fade_Out_Channel(channel, 10), 0);  // nothing plays there
}

TEST_F(SoundSystem, StartingTwiceReportsTheRunningSystem)
{
    Bytes sound = Raw16(Pcm(44100, 1));
    int channel = Play_Sample(sound.data(), 10, 255, 0);
    ASSERT_NE(channel, SOUND_NO_CHANNEL);
    // The second start changes nothing and still returns true, so a caller cannot tell it from a
    // first start by the result.
    EXPECT_TRUE(Init_Sound(nullptr, 16, false, 22050, 0));
    EXPECT_EQ(Sound_System_State(), 1);
    EXPECT_TRUE(Sample_Status(channel));  // left alone
    Shutdown_Sound();
    EXPECT_EQ(Sound_System_State(), -1);
    EXPECT_TRUE(Init_Sound(nullptr, 16, false, 22050, 0));
}

TEST_F(SoundSystem, StartFailuresAreShownAndLeaveSoundOff)
{
    // The fixture has already started the system, and a start on a running system would return
    // before it reached the faults.
    Shutdown_Sound();
    struct {
        platform::AudioCall Call;
        // SetFormat has to fail twice because a refused 16-bit format is followed by a try with 8
        // bits; a single refusal still gives a working system, as the end of this test shows.
        int Count;
        const char* Box;
    } cases[] = {
        {platform::AudioCall::CreateDevice, 1, "Quorvath: Warning - Unable to create Direct Sound Object"},
        {platform::AudioCall::CooperativeLevel, 1, "Quorvath: Warning - Unable to set Direct Sound cooperative level"},
        {platform::AudioCall::CreateBuffer, 1, "Quorvath: Warning - Unable to create Direct Sound primary buffer"},
        {platform::AudioCall::SetFormat, 2,
         "Quorvath: Warning - Your sound card does not meet the products audio requirements"},
        {platform::AudioCall::Play, 1, "Quorvath: Unable to play Direct Sound primary buffer"},
    };
    for (auto& c : cases) {
        Boxes.clear();
        platform::Audio_Fail_Next(c.Call, platform::AUDIO_ERROR, c.Count);
        EXPECT_FALSE(Init_Sound(nullptr, 16, false, 22050, 0)) << c.Box;
        EXPECT_EQ(Sound_System_State(), -1);
        EXPECT_EQ(DigitalSoundAvailable, 0);
        // Comparing the whole list also checks that a failure shows exactly one box.
        EXPECT_EQ(Boxes, std::vector<std::string>{c.Box});
        Bytes sound = Raw16(Pcm(100, 1));
        EXPECT_EQ(Play_Sample(sound.data(), 1, 255, 0), SOUND_NO_CHANNEL);
        // Clears a fault that the failed start did not use up, so that it cannot spoil the next
        // case.
        platform::Audio_Clear_Faults();
    }
    // A primary that takes only 8 bits runs so; the channels stay 16-bit.
    platform::Audio_Fail_Next(platform::AudioCall::SetFormat, platform::AUDIO_BAD_FORMAT, 1);
    ASSERT_TRUE(Init_Sound(nullptr, 16, false, 22050, 0));
    platform::AudioFormat primary{};
    platform::Audio_Get_Format(Sound_Primary_Buffer(), &primary);
    EXPECT_EQ(primary.BitsPerSample, 8);
    EXPECT_EQ(SoundChannels[0].BitsFlag, SAMPLE_16BIT);
    EXPECT_EQ(SoundDeviceAvailable, 1);
}

// As the game's focus-loss handler: counts, and stops every sound.
int LostCalls = 0;
// Set as LostBufferCallback. The counter is global, so each test that uses it sets it to 0 first.
void On_Lost_Buffer()
{
    ++LostCalls;
    Stop_All_Sound();
}

TEST_F(SoundSystem, ARefillPassThatEndsEarlyLeavesNoChannelBusy)
{
    Bytes sound = Ima16(Tone(1.0));
    int channel = Play_Sample(sound.data(), 10, 255, 0);
    ASSERT_NE(channel, SOUND_NO_CHANNEL);
    // The next position query fails once, so the pass at 25 ms has to give up in the middle of its
    // work on the channel.
    platform::Audio_Fail_Next(platform::AudioCall::GetPosition, platform::AUDIO_ERROR, 1);
    platform::Manual_Clock_Advance(25);
    EXPECT_EQ(SoundChannels[channel].IsBusy, 0);
    // The next passes go on refilling: the whole sound plays.
    Pcm out = Play_For(1200);
    Pcm expected = Decoded(sound);
    // The output still contains the 25 ms around the failed pass, since nothing was taken in
    // between; the sound must be whole from its first sample.
    EXPECT_EQ(Slice(out, 0, expected.size()), Slice(Gained(expected, -11), 0, expected.size()));

    LostCalls = 0;
    LostBufferCallback = On_Lost_Buffer;
    channel = Play_Sample(sound.data(), 10, 255, 0);
    platform::Audio_Lose_Buffers();
    platform::Manual_Clock_Advance(25);
    EXPECT_EQ(SoundChannels[channel].IsBusy, 0);
    // The timer met the loss; the game hears of it on its own thread.
    EXPECT_EQ(LostCalls, 0);
    // Service_Sound reports the loss that the timer pass only noted. The callback stops every
    // sound, which is why the channel is idle afterwards.
    Service_Sound();
    EXPECT_EQ(LostCalls, 1);
    EXPECT_FALSE(Sample_Status(channel));
}

TEST_F(SoundSystem, PlayStartRestoresLostBuffers)
{
    LostCalls = 0;
    LostBufferCallback = On_Lost_Buffer;
    Bytes sound = Raw16(Pcm(1000, 1));
    platform::Audio_Lose_Buffers();
    EXPECT_EQ(Play_Sample(sound.data(), 10, 255, 0), 4);
    // The start restores the buffers itself and succeeds, but the game is still told of the loss.
    EXPECT_GE(LostCalls, 1);

    platform::Audio_Lose_Buffers();
    // With so many failed restores the start must give up and return, and no channel may stay
    // marked as busy.
    platform::Audio_Fail_Next(platform::AudioCall::Restore, platform::AUDIO_BUFFER_LOST, 100);
    EXPECT_EQ(Play_Sample(sound.data(), 10, 255, 0), SOUND_NO_CHANNEL);
    for (const SoundChannel& ch : SoundChannels) EXPECT_EQ(ch.IsBusy, 0);
}

// A channel's write offset and volume, read under the sound lock: another
// thread may be refilling.
struct ChannelView {
    int32_t WriteOffset;
    int32_t Volume;
    // Lets a test check both fields in one comparison.
    bool operator==(const ChannelView&) const = default;
};

ChannelView View(int channel)
{
    // Both fields are copied under one lock, so they belong to the same refill pass.
    Sound_Lock();
    ChannelView view{SoundChannels[channel].WriteOffset, SoundChannels[channel].Volume};
    Sound_Unlock();
    return view;
}

// Polls, in real time, for what another thread does; false after 5 s.
template <typename Done>
bool Eventually(Done done)
{
    // The real clock is used because the manual one moves only when the test moves it. The limit
    // turns a thread that hangs into a failed test.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST_F(SoundSystem, AKilledTimerRefillsNothingUntilItIsMadeAgain)
{
    // A fade counts the refill passes: one step each.
    Bytes sound = Raw16(Pcm(22050 * 3, 1000));
    int channel = Play_Sample(sound.data(), 10, 255, 0);
    ASSERT_NE(channel, SOUND_NO_CHANNEL);
    const int32_t step = Fade_Out_Channel(channel, 60);
    // The start has written one piece and the fade has not taken a step yet.
    ASSERT_EQ(View(channel), (ChannelView{SOUND_PIECE_BYTES, 32640}));

    // With the timer gone, neither the fade nor the write offset may move, however far the clock
    // goes.
    Kill_Sound_Timer();
    platform::Manual_Clock_Advance(75);  // three passes due, and the second piece
    EXPECT_EQ(View(channel), (ChannelView{SOUND_PIECE_BYTES, 32640}));

    // Made again twice: still one timer, one pass each 25 ms.
    ASSERT_TRUE(Restart_Sound_Timer());
    ASSERT_TRUE(Restart_Sound_Timer());
    platform::Manual_Clock_Advance(25);
    // The passes missed while the timer was gone are not made up: one pass writes one piece and
    // takes one fade step.
    EXPECT_EQ(View(channel), (ChannelView{2 * SOUND_PIECE_BYTES, 32640 - step}));
    platform::Manual_Clock_Advance(50);
    // Three passes in all since the restart. If the second restart had left two timers running,
    // the volume would have dropped twice as fast.
    EXPECT_EQ(View(channel).Volume, 32640 - 3 * step);

    Shutdown_Sound();
    EXPECT_FALSE(Restart_Sound_Timer());
}

TEST_F(SoundSystem, TheMaintenanceThreadRefillsOnTheClockUntilShutdown)
{
    LostCalls = 0;
    LostBufferCallback = On_Lost_Buffer;
    // The timer and the thread do the same refill work, so the timer has to go or its passes would
    // be counted with the thread's.
    Kill_Sound_Timer();
    Bytes sound = Raw16(Pcm(22050 * 3, 1000));
    int channel = Play_Sample(sound.data(), 10, 255, 0);
    ASSERT_NE(channel, SOUND_NO_CHANNEL);
    const int32_t step = Fade_Out_Channel(channel, 60);

    // Each pass ends in a wait on the clock; the count of waits tells the
    // test that the thread has come round.
    uint64_t waits = platform::Manual_Clock_Waits();
    auto Next_Pass = [&] {
        bool came_round = Eventually([&] { return platform::Manual_Clock_Waits() > waits; });
        // Takes the new count as the base, so the next call waits for another pass. Each advance
        // of the clock must be followed by one call, or the values read next may be those of the
        // pass before.
        waits = platform::Manual_Clock_Waits();
        return came_round;
    };
    ASSERT_TRUE(Start_Sound_Thread());
    EXPECT_FALSE(Start_Sound_Thread());  // one at a time
    // The first pass runs at once and writes the second piece.
    ASSERT_TRUE(Next_Pass());
    EXPECT_EQ(View(channel), (ChannelView{2 * SOUND_PIECE_BYTES, 32640 - step}));
    platform::Manual_Clock_Advance(25);
    ASSERT_TRUE(Next_Pass());
    // The write offset stays where it is: two pieces are waiting and the play cursor is still in
    // the first.
    EXPECT_EQ(View(channel), (ChannelView{2 * SOUND_PIECE_BYTES, 32640 - 2 * step}));
    // 200 ms in, the play cursor has passed the first piece: the third goes in.
    platform::Manual_Clock_Advance(175);
    ASSERT_TRUE(Next_Pass());
    // 175 ms in one jump wakes the thread once, so the fade takes one step and not seven.
    EXPECT_EQ(View(channel), (ChannelView{3 * SOUND_PIECE_BYTES, 32640 - 3 * step}));

    // A loss the thread meets is the game's business, on the game's thread.
    platform::Audio_Lose_Buffers();
    platform::Manual_Clock_Advance(25);
    // Only after this pass has ended does a LostCalls of 0 mean that the thread kept the loss to
    // itself.
    ASSERT_TRUE(Next_Pass());
    EXPECT_EQ(LostCalls, 0);
    Service_Sound();
    EXPECT_EQ(LostCalls, 1);

    Shutdown_Sound();
    EXPECT_FALSE(Start_Sound_Thread());
    // The thread has ended with the system: a new start may make a new one.
    ASSERT_TRUE(Init_Sound(nullptr, 16, false, 22050, 0));
    EXPECT_TRUE(Start_Sound_Thread());
}

TEST_F(SoundSystem, SampleLengthAndLoading)
{
    Bytes second = Raw16(Pcm(22050, 1));
    // Lengths are in sixtieths of a second: 22050 samples at 22050 Hz last one second, which is
    // 60.
    EXPECT_EQ(Sample_Length(second.data()), 60);
    // In stereo the 44100 samples are 22050 pairs, so this sound also lasts one second.
    Bytes stereo = datakit::Make_Sound(Pcm(44100, 1), datakit::SoundFormat{22050, true, true, datakit::SoundCoding::IMA, 2048});
    EXPECT_EQ(Sample_Length(stereo.data()), 60);

    std::string path = Write_File("SHORT.AUD", second);
    void* loaded = Load_Sample(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // The size kept is that of the whole file, header included, plus 12 more bytes.
    EXPECT_EQ(Last_Sample_Size(), static_cast<int32_t>(second.size()) + 12);
    EXPECT_EQ(std::memcmp(loaded, second.data(), second.size()), 0);
    Free_Sample(loaded);
    EXPECT_EQ(Load_Sample(Dir.File("MISSING.AUD").c_str()), nullptr);

    // A buffer smaller than the sound: the header in front says what is there.
    Bytes small(1000);
    // The 12-byte header takes its place in the buffer first, which leaves 1000 - 12 = 988 bytes
    // for data.
    EXPECT_EQ(Load_Sample_Into_Buffer(path.c_str(), small.data(), 1000), 988);
    SampleHeader header{};
    Read_Sample_Header(small.data(), 12, header);
    EXPECT_EQ(header.Size, 988u);
    EXPECT_EQ(Load_Sample_Into_Buffer(path.c_str(), small.data(), 12), 0);
}

TEST_F(SoundSystem, AFileThatDoesNotHoldItsHeaderIsRefused)
{
    Bytes whole = Raw16(Tone(0.1));
    // The lengths are below the 12 bytes of a header; 11 is the largest that must be refused.
    for (size_t length : {0, 1, 8, 11}) {
        SCOPED_TRACE(length);
        std::string path = Write_File("CUT.AUD", Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
        EXPECT_EQ(Load_Sample(path.c_str()), nullptr);
        // A buffer given for it holds an empty sound afterwards, not the
        // bytes it held before.
        Bytes buffer(100, 0xFF);
        EXPECT_EQ(Load_Sample_Into_Buffer(path.c_str(), buffer.data(), 100), 0);
        SampleHeader header{};
        ASSERT_TRUE(Read_Sample_Header(buffer.data(), 12, header));
        EXPECT_EQ(header.Size, 0u);
    }
    // The header alone is a sound without data.
    std::string path = Write_File("EMPTY.AUD", Bytes(whole.begin(), whole.begin() + 12));
    void* loaded = Load_Sample(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SampleHeader header{};
    ASSERT_TRUE(Read_Sample_Header(loaded, 12, header));
    // The header in the file claims the data of the full tone, but the loaded copy gives the size
    // really there, 0, and keeps the rate.
    EXPECT_EQ(header.Size, 0u);
    EXPECT_EQ(header.Rate, 22050);
    Free_Sample(loaded);
}

TEST_F(SoundSystem, AFormatTheDeviceRefusesLeavesTheChannelAsItWas)
{
    Bytes refused = Raw16(Pcm(1000, 3000), 0);  // rate 0: no buffer takes it
    Pcm tone = Tone(0.5);
    Bytes good = Raw16(tone);
    int channel = Play_Sample(good.data(), 10, 255, 0);
    ASSERT_EQ(channel, 4);
    Pcm out = Play_For(132);
    // On the playing channel: refused, and the sound plays on unchanged.
    EXPECT_EQ(Play_Sample_On_Channel(refused.data(), 200, 255, 0, channel), SOUND_NO_CHANNEL);
    EXPECT_EQ(SoundChannels[channel].Sample, good.data());
    EXPECT_EQ(SoundChannels[channel].IsBusy, 0);
    Pcm rest = Play_For(600);
    out.insert(out.end(), rest.begin(), rest.end());
    // The two outputs joined cover 732 ms, so a gap, a repeat or a restart at the moment of the
    // refusal would show.
    EXPECT_EQ(Slice(out, 0, tone.size()), Gained(tone, -11));
    EXPECT_FALSE(Sample_Status(channel));

    // Refused sounds and streams never use up the channels.
    for (int i = 0; i < 3 * SOUND_CHANNELS; ++i) EXPECT_EQ(Play_Sample(refused.data(), 10, 255, 0), SOUND_NO_CHANNEL);
    std::string path = Write_File("ZERO.AUD", refused);
    for (int i = 0; i < 2 * SOUND_CHANNELS; ++i) {
        Play_File_Stream(path.c_str(), 255, false);
        Play_For(66);
    }
    for (const SoundChannel& ch : SoundChannels) {
        // A refused format must not cost the channel its buffer or leave it with another rate.
        EXPECT_NE(ch.Buffer, nullptr);
        EXPECT_EQ(ch.Rate, 22050);
    }
    EXPECT_NE(Play_Sample(good.data(), 10, 255, 0), SOUND_NO_CHANNEL);
}

// Streams.

TEST_F(SoundSystem, AOneBlockStreamPlaysAndClosesItsFileAtOnce)
{
    Bytes file = Ima16(Tone(0.6));
    ASSERT_LT(file.size(), static_cast<size_t>(STREAM_BLOCK_BYTES));
    std::string path = Write_File("ONE.AUD", file);
    int channel = Play_File_Stream(path.c_str(), 255, false);
    ASSERT_EQ(channel, 4);
    // The first read reached the end of the file, so the file is closed during the start, the
    // callback is dropped and no block waits in the ring.
    EXPECT_EQ(SoundChannels[channel].File, -1);
    EXPECT_EQ(SoundChannels[channel].Callback, nullptr);
    EXPECT_EQ(SoundChannels[channel].BlocksReady, 0);
    Pcm expected = Decoded(file);
    Pcm out = Play_For(1000);
    EXPECT_EQ(Slice(out, 0, expected.size()), Gained(expected, -11));
    EXPECT_EQ(Slice(out, expected.size(), 2000), Pcm(2000, 0));
    EXPECT_FALSE(Sample_Status(channel));
    EXPECT_EQ(SoundChannels[channel].IsStream, 1);  // kept until the channel is taken again
}

TEST_F(SoundSystem, ATwoBlockStreamClosesItsFileOnTheFirstEmptyRead)
{
    Pcm pcm = Tone(1.0);
    // The size is chosen so that header and samples fill exactly two blocks. The second read then
    // comes back full, and only a further, empty read can show that the file is over.
    pcm.resize((2 * STREAM_BLOCK_BYTES - 12) / 2);
    Bytes file = Raw16(pcm);
    ASSERT_EQ(file.size(), 2u * STREAM_BLOCK_BYTES);
    std::string path = Write_File("TWO.AUD", file);
    int channel = Play_File_Stream(path.c_str(), 255, false);
    ASSERT_NE(channel, SOUND_NO_CHANNEL);
    const SoundChannel& ch = SoundChannels[channel];
    EXPECT_NE(ch.Queued, nullptr);  // block 1 behind block 0
    EXPECT_EQ(ch.BlocksReady, 0);
    EXPECT_NE(ch.File, -1);
    Service_Sound();
    EXPECT_EQ(ch.File, -1);
    Pcm out = Play_For(1000);
    // Closing the file early must not cost the queued second block, which is still to be played.
    EXPECT_EQ(Slice(out, 0, pcm.size()), Gained(pcm, -11));
    EXPECT_EQ(Slice(out, pcm.size(), 2000), Pcm(2000, 0));
}

TEST_F(SoundSystem, ALongStreamRunsThroughTheRingManyTimes)
{
    Bytes file = Ima16(Tone(20.0, 12000));  // about 27 ring blocks
    ASSERT_GT(file.size(), 20u * STREAM_BLOCK_BYTES);
    std::string path = Write_File("LONG.AUD", file);
    Set_Score_Volume(255);
    int channel = Play_File_Stream(path.c_str(), 255, false);
    ASSERT_NE(channel, SOUND_NO_CHANNEL);
    EXPECT_EQ(SoundChannels[channel].BlocksReady, 10);  // twelve read, two in use
    Pcm expected = Decoded(file);
    Pcm out = Play_For(21000);
    ASSERT_GE(out.size(), expected.size());
    Pcm gained = Gained(expected, -11);
    // Comparing a second at a time names the place of a fault. The tone is 20 whole seconds, so
    // the last slice does not run on into the silence after it.
    for (size_t at = 0; at < expected.size(); at += 22050) {
        ASSERT_EQ(Slice(out, at, 22050), Slice(gained, at, 22050)) << "second " << at / 22050;
    }
    EXPECT_FALSE(Sample_Status(channel));
    EXPECT_EQ(SoundChannels[channel].File, -1);
}

TEST_F(SoundSystem, ARealTimeStreamPreloadsOverFrames)
{
    std::string path = Write_File("MUSIC.AUD", Ima16(Tone(20.0)));
    int channel = Play_File_Stream(path.c_str(), 255, true);
    ASSERT_NE(channel, SOUND_NO_CHANNEL);
    // The stream counts as playing while it is still loading and its buffer is not active yet, so
    // a caller does not take it for finished.
    EXPECT_TRUE(Sample_Status(channel));
    EXPECT_EQ(SoundChannels[channel].IsPreloading, 1);
    EXPECT_EQ(SoundChannels[channel].BlocksReady, 2);
    EXPECT_EQ(SoundChannels[channel].IsActive, 0);
    // Each frame reads two blocks: 2 + 4 * 2 = 10. The fifth call finds enough and starts the
    // sound.
    for (int frame = 0; frame < 4; ++frame) Service_Sound();
    EXPECT_EQ(SoundChannels[channel].BlocksReady, 10);
    EXPECT_EQ(SoundChannels[channel].IsPreloading, 1);
    Service_Sound();
    EXPECT_EQ(SoundChannels[channel].IsPreloading, 0);
    EXPECT_EQ(SoundChannels[channel].IsActive, 1);
    EXPECT_EQ(Get_Free_Channel(255), 3);

    // Once the stream is over, its idle channel is passed over once.
    Stop_Sample(channel);
    // The first request after the stop still gets 3, and only the second gets channel 4.
    EXPECT_EQ(Get_Free_Channel(255), 3);
    EXPECT_EQ(Get_Free_Channel(255), 4);
}

TEST_F(SoundSystem, LowImpactStreamsReadLess)
{
    std::string path = Write_File("MUSIC.AUD", Ima16(Tone(20.0)));
    int channel = Play_File_Stream(path.c_str(), 255, false);
    ASSERT_NE(channel, SOUND_NO_CHANNEL);
    const SoundChannel& ch = SoundChannels[channel];
    StreamLowImpact = 1;
    // The callback runs every frame (the file is open and fewer than 13 are
    // ready) but reads nothing while 8 or more blocks are ready.
    bool read_seen = false;
    for (int frame = 0; frame < 100 && !read_seen; ++frame) {
        platform::Manual_Clock_Advance(66);
        // Noted before the call, because afterwards the count already includes the blocks read.
        int ready = ch.BlocksReady;
        int read = ch.BlockIndex + ch.BlocksReady;  // moving a block to the queue keeps the sum
        Service_Sound();
        if (ch.BlockIndex + ch.BlocksReady != read) {
            read_seen = true;
            // The bound is 9 and not 8, which leaves room for one block to move to the queue
            // between the count above and the read.
            EXPECT_LT(ready, 9);
        }
    }
    EXPECT_TRUE(read_seen);
    Play_For(1500);
    StreamLowImpact = 0;
    Service_Sound();
    // Back at normal impact, a single call must bring the ring up to at least 13 blocks.
    EXPECT_GE(ch.BlocksReady, 13);
}

TEST_F(SoundSystem, TwoStreamsKeepTheirBlocksApart)
{
    Bytes first = Ima16(Tone(8.0, 6000));
    Bytes second = Ima16(datakit::Synth_Sweep(2500, 150, 6.0, 22050, 6000));
    std::string a = Write_File("A.AUD", first);
    std::string b = Write_File("B.AUD", second);
    int one = Play_File_Stream(a.c_str(), 255, false);
    // The second stream starts 990 ms into the first, so the two are at different places in their
    // rings.
    Pcm head = Play_For(990);
    int two = Play_File_Stream(b.c_str(), 255, false);
    ASSERT_NE(one, SOUND_NO_CHANNEL);
    ASSERT_NE(two, SOUND_NO_CHANNEL);
    EXPECT_NE(one, two);
    EXPECT_NE(SoundChannels[one].Ring, SoundChannels[two].Ring);
    Pcm out = Play_For(8000);
    Pcm x = Gained(Decoded(first), -11);
    Pcm y = Gained(Decoded(second), -11);
    ASSERT_EQ(head.size(), 21829u);
    for (size_t i = 0; i < y.size(); ++i) {
        // The mixer adds the two streams. With amplitudes of 6000 the sum stays well inside 16
        // bits, and the second stream ends at about 7 s, before the first one's 8 s are over.
        ASSERT_EQ(out[i], x[head.size() + i] + y[i]) << i;
    }
}

TEST_F(SoundSystem, AStoppedStreamLeavesNothingBehindForTheNextSound)
{
    std::string path = Write_File("MUSIC.AUD", Ima16(Tone(20.0)));
    int channel = Play_File_Stream(path.c_str(), 255, false);
    ASSERT_NE(channel, SOUND_NO_CHANNEL);
    Play_For(500);
    Stop_Sample(channel);
    EXPECT_EQ(SoundChannels[channel].File, -1);
    Pcm tone = Tone(0.1);
    Bytes effect = Raw16(tone);
    // The channel of the stopped stream is reused on purpose: a queued block or a callback left
    // over from it would sound after the effect.
    ASSERT_EQ(Play_Sample_On_Channel(effect.data(), 10, 255, 0, channel), channel);
    // The output of the stream's 500 ms was taken by the earlier call, so index 0 here is the
    // start of the effect.
    Pcm out = Play_For(1000);
    EXPECT_EQ(Slice(out, 0, tone.size()), Gained(tone, -11));
    EXPECT_EQ(Slice(out, tone.size(), 10000), Pcm(10000, 0));
}

TEST_F(SoundSystem, MusicVolumeFollowsScoreVolume)
{
    std::string path = Write_File("MUSIC.AUD", Ima16(Tone(5.0)));
    Set_Score_Volume(128);
    int channel = Play_File_Stream(path.c_str(), 255, false);
    ASSERT_NE(channel, SOUND_NO_CHANNEL);
    // A score volume of 128 gives the same attenuation as an effects volume of 128 gives an
    // ordinary sound.
    EXPECT_EQ(Buffer_Volume(channel), -503);
    EXPECT_EQ(SampleVolume, 255);  // the effects volume is left as it was
    EXPECT_EQ(Set_Score_Volume(255), 128);
    // The new score volume reaches the stream that is already playing, without a restart or a
    // Service_Sound call.
    EXPECT_EQ(Buffer_Volume(channel), -11);
    EXPECT_EQ(Play_File_Stream(Dir.File("NONE.AUD").c_str(), 255, false), SOUND_NO_CHANNEL);
}

}  // namespace
