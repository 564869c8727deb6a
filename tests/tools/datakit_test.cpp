/*
 * Checks what the data kit produces by reading it back, mostly with the game's own readers:
 * archive bytes, packing patterns, settings and rules, text tables, a whole data set and the
 * movies its scenarios name. Tests that write files do so in a temporary directory of their own.
 * The exception reads the data set already present in the shared data directory, and changes the
 * process's working directory while it does.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "effects/weapon.h"
#include "houses/taction.h"
#include "library/buffstraw.h"
#include "library/mix.h"
#include "library/texttable.h"
#include "model/ini.h"
#include "model/qvfile.h"
#include "model/qvini.h"
#include "model/tables.h"
#include "shell/lookups.h"
#include "support/testsupport.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/mixwriter.h"
#include "tools/datakit/moviewriter.h"
#include "tools/datakit/scenarios.h"
#include "tools/datakit/settings.h"
#include "tools/datakit/skirmish.h"

namespace {

// Reads four bytes, lowest first, so 05 00 00 00 gives 5. The top byte is widened to unsigned
// before the shift, since a byte of 0x80 or more would not fit a signed int. The caller makes sure
// that at + 3 lies inside the vector.
uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

bool Load_Text(INIClass& ini, const std::string& text)
{
    BufferStrawClass straw(text.data(), static_cast<int>(text.size()));
    return ini.Parse(straw);
}

TEST(DataKit, MixLayoutInBothForms)
{
    std::vector<datakit::MixMember> members = {{"b.txt", {1, 2, 3}}, {"A.TXT", {4, 5}}};
    auto plain = datakit::Build_Mix(members, false);
    ASSERT_TRUE(plain);
    // A 6-byte header (2 for the count, 4 for the body size), two index entries of 12 bytes and a
    // body of 3 + 2 bytes: 35 in all.
    ASSERT_EQ(plain->size(), 6u + 24 + 5);
    EXPECT_EQ((*plain)[0] | ((*plain)[1] << 8), 2);
    EXPECT_EQ(Le32(*plain, 2), 5u);
    // Sorted by the signed id of the upper-case name.
    int32_t first = static_cast<int32_t>(Le32(*plain, 6));
    // Each index entry starts with its id, so the second id is 12 bytes after the first, at 6 + 12
    // = 18.
    int32_t second = static_cast<int32_t>(Le32(*plain, 18));
    EXPECT_LT(first, second);
    EXPECT_EQ(datakit::Mix_Id("a.txt"), static_cast<int32_t>(Compute_CRC("A.TXT", 5)));

    auto flagged = datakit::Build_Mix(members, true);
    ASSERT_TRUE(flagged);
    // The flagged form puts a 4-byte flag word in front and a 20-byte SHA-1 digest at the end, 59
    // bytes in all.
    ASSERT_EQ(flagged->size(), 4u + 6 + 24 + 5 + 20);
    EXPECT_EQ(Le32(*flagged, 0), 0x00010000u);
    // The body starts after flag, header and index, at 4 + 6 + 24 = 34. The digest covers these 5
    // bytes alone, not the header or index.
    std::vector<uint8_t> body(flagged->begin() + 34, flagged->begin() + 39);
    EXPECT_EQ(std::vector<uint8_t>(flagged->end() - 20, flagged->end()), datakit::Sha1_Of(body));

    auto empty = datakit::Build_Mix({}, false);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 10u);  // the flagged form: a plain count cannot be 0
}

TEST(DataKit, MixWriterRefusesTwoNamesOfOneChecksum)
{
    // Names that differ only in case share the upper-case checksum.
    EXPECT_FALSE(datakit::Build_Mix({{"rules.ini", {}}, {"RULES.INI", {}}}, false));
}

TEST(DataKit, PackingPatterns)
{
    EXPECT_TRUE(datakit::Name_Matches("*.AUD", "bleep9.aud"));
    EXPECT_TRUE(datakit::Name_Matches("SC???EA.INI", "SCG01EA.INI"));
    // Each question mark takes exactly one character. In SCG01EA.INI the three take G01; here they
    // would take G1E, and the A.INI left over does not match EA.INI.
    EXPECT_FALSE(datakit::Name_Matches("SC???EA.INI", "SCG1EA.INI"));
    EXPECT_TRUE(datakit::Name_Matches("*", ""));
    EXPECT_EQ(datakit::Archive_For("RULES.INI"), "LOCAL.MIX");
    EXPECT_EQ(datakit::Archive_For("VANTREL.INI"), "");
}

TEST(DataKit, SettingsAndRulesReadBackAsWritten)
{
    for (const datakit::IniWriter& writer : {datakit::Settings_Ini(), datakit::Rules_Ini()}) {
        EXPECT_EQ(writer.Problems(), "");
        INIClass ini;
        ASSERT_TRUE(Load_Text(ini, writer.Text()));
    }
    INIClass rules;
    ASSERT_TRUE(Load_Text(rules, datakit::Rules_Ini().Text()));
    EXPECT_GT(rules.Get_Int("Maximums", "TrigType", 0), 0);
    // The written maximums are held against the game's own counts, so a weapon or warhead added to
    // the game without room for it in the rules fails here.
    EXPECT_GE(rules.Get_Int("Maximums", "Weapon", 0), WEAPON_COUNT);
    EXPECT_GE(rules.Get_Int("Maximums", "Warhead", 0), WARHEAD_COUNT);
    EXPECT_GT(rules.Get_Int("Maximums", "Overlay", 0), 1);
    EXPECT_GT(rules.Get_Int("Maximums", "Smudge", 0), 1);
    EXPECT_EQ(rules.Get_Int("Maximums", "Players", 0), 8);
    // The fallback of 0 differs from the expected value, so a missing entry fails like a wrong
    // one.
    EXPECT_EQ(rules.Get_Int("Heal", "Damage", 0), -50);
    EXPECT_TRUE(rules.Get_Bool("Camera", "Camera", false));
    for (const char* type : {"ATEK", "V37", "BRL3", "Colt45", "Flamer", "SA", "Nuke", "Invisible", "NukeDown", "Water"}) {
        EXPECT_NE(rules.Find_Section(type), nullptr) << type;
    }
    INIClass settings;
    ASSERT_TRUE(Load_Text(settings, datakit::Settings_Ini().Text()));
    EXPECT_EQ(settings.Entry_Count("WinHotkeys"), 48);
    // The right answer is 0, so the fallback has to be something else, or a missing entry would
    // pass.
    EXPECT_EQ(settings.Get_Int("WinHotkeys", "KeyBookmark3", -1), 0);
}

TEST(DataKit, TextTablesHoldTheTextsTheGameUses)
{
    auto main_table = datakit::Main_Text_Table();
    auto debug_table = datakit::Debug_Text_Table();
    ASSERT_TRUE(main_table && debug_table);
    EXPECT_STREQ(Text_From_Table(main_table->data(), 0), "");
    for (int number : {465, 468, 368, 408, 409, 410, 414, 423, 467, 338, 23, 19}) {
        const char* text = Text_From_Table(main_table->data(), number);
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text[0], '\0') << number;
    }
    // Looks for a word inside the text, so the wording around it may change.
    EXPECT_NE(std::string(Text_From_Table(debug_table->data(), 32)).find("Units"), std::string::npos);
}

TEST(DataKit, BuildsTheDataSetAndPacksLooseFiles)
{
    testsupport::TempDir dir;
    // A file another writer left loose that the packing table puts into an
    // archive is taken into it.
    ASSERT_TRUE(datakit::Write_File(dir.File("DEBUG.ENG"), {1, 2, 3}));
    // The loose file has to be in place before this call, because the build is what takes it in.
    // Afterwards it must be gone from the directory, as checked below.
    ASSERT_TRUE(datakit::Build_Data_Set(dir.Path()));
    EXPECT_TRUE(std::filesystem::exists(dir.File("VANTREL.INI")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("KORMVALE.MIX")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("MAIN.MIX")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("DEBUG.ENG")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("RULES.INI")));
}

}  // namespace

namespace {

// The data set the build wrote opens the way the game opens it: the boot
// archive, the archives inside it, and the files inside those.
TEST(DataKit, TheBuiltDataSetReadsThroughTheArchives)
{
    auto old = std::filesystem::current_path();
    // The archives and files below are opened by bare name, so the working directory has to be the
    // data directory for as long as they are in use.
    std::filesystem::current_path(testsupport::Data_Dir());
    {
        // The boot archive comes first because LOCAL.MIX lies inside it. The enclosing block
        // destroys both archives before the working directory changes back, and the retrieved
        // table is used only while they exist.
        MixArchiveClass boot("KORMVALE.MIX", nullptr);
        MixArchiveClass local("LOCAL.MIX", nullptr);
        ASSERT_TRUE(boot.Is_Listed());
        ASSERT_TRUE(local.Is_Listed());
        EXPECT_TRUE(local.Cache());
        QVFileClass rules_file("RULES.INI");
        INIClass rules;
        ASSERT_TRUE(rules.Load(rules_file));
        EXPECT_GE(rules.Get_Int("Maximums", "Weapon", 0), WEAPON_COUNT);
        const void* table = MixArchiveClass::Retrieve("VANTREL.ENG");
        ASSERT_NE(table, nullptr);
        EXPECT_STREQ(Text_From_Table(table, 23), "OK");
        EXPECT_NE(MixArchiveClass::Retrieve("DEBUG.ENG"), nullptr);
    }
    std::filesystem::current_path(old);
}

}  // namespace

// Every movie a campaign mission names is one the kit writes, under a
// number of the movie table; the intro's prolog is among them.
TEST(DataKitMovies, EveryMovieTheCampaignNamesIsWritten)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(datakit::Write_Campaign_Scenarios(dir.Path()));
    ASSERT_TRUE(datakit::Write_Skirmish_Scenarios(dir.Path()));
    std::set<std::string> written;
    for (const datakit::CampaignMovie& movie : datakit::Campaign_Movies()) written.insert(movie.Name);
    EXPECT_TRUE(written.count("PROLOG"));
    // Every scenario the kit writes, with the [Basic] movies it names: the
    // first missions open with a movie and have their win and lose movies.
    const struct {
        const char* File;
        // How many of the five [Basic] entries read below must name a movie.
        int Named;
    } scenarios[] = {{"SCG01EA.INI", 3}, {"SCU01EA.INI", 3}, {"SCG02EA.INI", 0},
                     {"SCU02EA.INI", 0}, {"SCU02EB.INI", 0}, {"SCM01EA.INI", 0}};
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.File);
        std::ifstream in(dir.File(scenario.File), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty());
        QVINIClass ini;
        BufferStrawClass straw(text.data(), int(text.size()));
        ASSERT_EQ(ini.Load_Checked(straw, false), QVINIClass::LOAD_OK);
        int named = 0;
        for (const char* entry : {"Intro", "Brief", "Win", "Lose", "Action"}) {
            // The fallback of -1 marks an entry that names no movie, which is skipped. Any other
            // negative number still fails the range check.
            int number = ini.Get_Movie("Basic", entry, -1);
            if (number == -1) continue;
            ++named;
            ASSERT_GE(number, 0);
            // The number indexes MovieNames next, so a bad one has to end the test here and not
            // just be recorded.
            ASSERT_LT(number, MOVIE_NAME_COUNT);
            EXPECT_TRUE(written.count(MovieNames[number])) << entry << " " << MovieNames[number];
        }
        // Entries without a movie are skipped silently above, so this count is what notices one
        // that has gone missing.
        EXPECT_EQ(named, scenario.Named);
        // A trigger that plays a movie names one that is written: the
        // actions are fields 10 and 14 (kind), their values 13 and 17.
        for (int i = 0; i < ini.Entry_Count("Trigs"); ++i) {
            char value[128] = {};
            ini.Get_String("Trigs", ini.Get_Entry("Trigs", i), "", value, int(sizeof value));
            std::vector<int> fields;
            // strtok writes into the text, hence the local copy. It also joins neighbouring
            // commas, so "1,,2" gives two fields and not three; an empty field therefore shows up
            // as a count below 18.
            for (char* field = std::strtok(value, ","); field != nullptr; field = std::strtok(nullptr, ",")) {
                fields.push_back(std::atoi(field));
            }
            ASSERT_EQ(fields.size(), 18u) << ini.Get_Entry("Trigs", i);
            for (int action : {10, 14}) {
                if (fields[size_t(action)] != ACTION_PLAY_MOVIE) continue;
                // The value stands three fields after its action: 10 leads to 13 and 14 to 17, the
                // last index of the 18 checked above.
                const int number = fields[size_t(action) + 3];
                ASSERT_GE(number, 0);
                ASSERT_LT(number, MOVIE_NAME_COUNT);
                EXPECT_TRUE(written.count(MovieNames[number])) << ini.Get_Entry("Trigs", i);
            }
        }
        // Scenarios whose names start with SCM are not held to the briefing limits.
        if (std::strncmp(scenario.File, "SCM", 3) == 0) continue;
        // Larger than the 510-character limit, so a briefing somewhat too long is measured as such
        // and not cut down to a passing length. Zero-filled, so a missing one measures 0 and fails
        // the lower limit.
        char briefing[1024] = {};
        ini.Get_Text_Block("Briefing", briefing, int(sizeof briefing));
        EXPECT_GT(std::strlen(briefing), 40u);
        EXPECT_LE(std::strlen(briefing), 510u) << "the briefing fits one page";
    }
}
