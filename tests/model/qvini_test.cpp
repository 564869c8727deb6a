/*
 * Tests the game's INI class in two parts: the digest that guards a saved scenario, and the typed
 * readers and writers on top of plain string entries. The digest tests parse text, save it to a
 * temporary file, sometimes change that file, and load it into a fresh object to see whether the
 * check passes. The accessor tests store text under one key and read it back as a number, mask,
 * type index or pointer, or put a value and look at the text it became. Names of houses, buildings
 * and other types are resolved through the game heaps, so those tests set the heaps up first.
 */
#include "model/qvini.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "heapfixture.h"
#include "houses/trigtype.h"
#include "library/buffstraw.h"
#include "library/diskfile.h"
#include "library/sha.h"
#include "platform/debug.h"
#include "support/testsupport.h"
#include "tools/datakit/iniwriter.h"

namespace {

// Binary mode keeps the carriage returns, which the searches for "\r\n" in saved text rely on. A
// file that cannot be opened gives an empty string.
std::string Read_All(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file. The stream is closed on return, so the text is on disk before a load
// follows.
void Write_All(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The result is 0 for a missing file, 1 for a good load and 2 for a digest that does not match.
// With check false, an altered file also gives 1.
int Load_File(QVINIClass& ini, const std::string& path, bool check)
{
    DiskFileClass file(path.c_str());
    return ini.Load(file, check);
}

int Save_File(QVINIClass& ini, const std::string& path, bool digest)
{
    DiskFileClass file(path.c_str());
    return ini.Save(file, digest);
}

// The straw reads from the string's own memory, which therefore has to last until the parse is
// over.
bool Parse_Text(QVINIClass& ini, const std::string& text)
{
    BufferStrawClass straw(text.data(), static_cast<int>(text.size()));
    return ini.Parse(straw);
}

// The marker "<absent>" sets a missing entry apart from one that is present but empty.
std::string Value(const QVINIClass& ini, const char* entry)
{
    char buffer[256];
    ini.Get_String("S", entry, "<absent>", buffer, sizeof(buffer));
    return buffer;
}

// Holds neither a Digest section nor an Official entry, the two things a save adds, so the
// writer's text can be hashed directly as the expected digest.
datakit::IniWriter Scenario()
{
    datakit::IniWriter writer;
    writer.Section("Basic").Entry("Name", "Test Run").Entry("Player", "Greece");
    writer.Section("Map").Entry("Theater", "SNOW").Entry("Width", 64);
    writer.Section("Waypoints").Entry("0", 1234).Entry("1", 4321);
    return writer;
}

TEST(ScenarioDigest, SavedWithDigestPassesItsCheckAndMatchesAnIndependentSha1)
{
    testsupport::TempDir dir;
    datakit::IniWriter writer = Scenario();
    QVINIClass ini;
    ASSERT_TRUE(Parse_Text(ini, writer.Text()));
    Save_File(ini, dir.File("SCEN.INI"), true);

    // The digest is the SHA-1 of the canonical text, without Digest and
    // Official, here computed straight from the writer's text.
    std::string canonical = writer.Text();
    uint8_t expected[20];
    SHA1DigestClass sha;
    sha.Hash(canonical.data(), static_cast<int>(canonical.size()));
    sha.Result(expected);
    // After the save, the object keeps the digest it computed, which makes it possible to compare
    // without reading the file.
    EXPECT_EQ(0, std::memcmp(ini.Get_Digest(), expected, 20));
    // Memory holds the text as before.
    EXPECT_EQ(ini.Find_Section("Digest"), nullptr);
    EXPECT_EQ(ini.Find_Entry("Basic", "Official"), nullptr);

    std::string saved = Read_All(dir.File("SCEN.INI"));
    EXPECT_NE(saved.find("Official=yes\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[Digest]\r\n1="), std::string::npos);

    QVINIClass back;
    EXPECT_EQ(Load_File(back, dir.File("SCEN.INI"), true), QVINIClass::LOAD_OK);
    // Loading takes the digest and the Official mark out again, so the object matches the one that
    // was saved.
    EXPECT_EQ(back.Find_Section("Digest"), nullptr);
    EXPECT_EQ(back.Find_Entry("Basic", "Official"), nullptr);
    EXPECT_EQ(0, std::memcmp(back.Get_Digest(), expected, 20));
}

TEST(ScenarioDigest, AlterationsAndHarmlessChanges)
{
    testsupport::TempDir dir;
    QVINIClass ini;
    ASSERT_TRUE(Parse_Text(ini, Scenario().Text()));
    Save_File(ini, dir.File("SCEN.INI"), true);
    std::string saved = Read_All(dir.File("SCEN.INI"));

    struct Case {
        const char* What;
        std::string Text;
        int Expected;
    };
    std::string changed_value = saved;
    // Both texts are 8 characters long, so only the value differs and the file keeps its length.
    changed_value.replace(changed_value.find("Width=64"), 8, "Width=65");
    std::string reordered = saved;
    size_t map = reordered.find("[Map]");
    size_t waypoints = reordered.find("[Waypoints]");
    std::string map_section = reordered.substr(map, waypoints - map);
    reordered.erase(map, waypoints - map);
    // The position of Digest is looked up after the erase, because removing Map has moved
    // everything behind it. Map ends up after Waypoints with its content unchanged.
    reordered.insert(reordered.find("[Digest]"), map_section);
    std::string decorated = saved;
    // The digest covers the parsed sections, entries and values and not the raw bytes, so spaces,
    // blank lines and comments do not affect it.
    decorated.replace(decorated.find("Width=64"), 8, "  Width =  64   ; a comment");
    decorated.insert(decorated.find("[Map]"), "\r\n; a comment line\r\n\r\n");
    std::string without_digest = saved.substr(0, saved.find("[Digest]"));

    // Order is part of the digest, so moving a section counts as an alteration. A file with no
    // Digest section has nothing to compare and loads as good.
    const Case cases[] = {
        {"as saved", saved, 1},
        {"a value altered", changed_value, 2},
        {"sections reordered", reordered, 2},
        {"comments and blanks added", decorated, 1},
        {"no Digest section", without_digest, 1},
    };
    for (const Case& c : cases) {
        Write_All(dir.File("CASE.INI"), c.Text);
        QVINIClass back;
        EXPECT_EQ(Load_File(back, dir.File("CASE.INI"), true), c.Expected) << c.What;
        QVINIClass unchecked;
        // The same file loads with 1 when no check is asked for, even in the altered cases.
        EXPECT_EQ(Load_File(unchecked, dir.File("CASE.INI"), false), 1) << c.What;
    }
    QVINIClass missing;
    EXPECT_EQ(Load_File(missing, dir.File("NONE.INI"), true), 0);
}

TEST(ScenarioDigest, TextWithoutBasicSectionPassesItsOwnCheck)
{
    testsupport::TempDir dir;
    datakit::IniWriter writer;
    // The Official mark belongs in Basic, which this text lacks. The saved file must still pass
    // its check, and the object must not be left with a Basic section it did not have.
    writer.Section("Map").Entry("Width", 64);
    QVINIClass ini;
    ASSERT_TRUE(Parse_Text(ini, writer.Text()));
    Save_File(ini, dir.File("NOBASIC.INI"), true);
    EXPECT_EQ(ini.Find_Section("Basic"), nullptr);  // memory is as before
    QVINIClass back;
    EXPECT_EQ(Load_File(back, dir.File("NOBASIC.INI"), true), QVINIClass::LOAD_OK);
}

TEST(ScenarioDigest, RepeatedSectionsAndEntriesPassTheirOwnCheck)
{
    testsupport::TempDir dir;
    struct Case {
        const char* What;
        const char* Text;
    };
    // Each text repeats something that the save has to leave out of the digest; if one copy were
    // missed, the digest taken at saving and the one taken at loading would differ. The second and
    // third cases are used again by index below, so their order matters.
    const Case cases[] = {
        {"two Digest sections",
         "[Basic]\r\nName=X\r\n[Digest]\r\n1=AAAA\r\n[Map]\r\nWidth=64\r\n[Digest]\r\n1=BBBB\r\n"},
        {"two Basic sections, each Official",
         "[Basic]\r\nOfficial=no\r\nName=X\r\n[Map]\r\nWidth=64\r\n[Basic]\r\nOfficial=no\r\nPlayer=Greece\r\n"},
        {"two Official entries", "[Basic]\r\nOfficial=no\r\nName=X\r\nOfficial=no\r\n[Map]\r\nWidth=64\r\n"},
        {"a second Basic holding only Official",
         "[Basic]\r\nName=X\r\n[Map]\r\nWidth=64\r\n[Basic]\r\nOfficial=yes\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QVINIClass ini;
        ASSERT_TRUE(Parse_Text(ini, c.Text));
        Save_File(ini, dir.File("TWICE.INI"), true);
        QVINIClass back;
        EXPECT_EQ(Load_File(back, dir.File("TWICE.INI"), true), QVINIClass::LOAD_OK);
        EXPECT_EQ(back.Find_Entry("Map", "Width")->Value, "64");
    }
    // A section whose entries were all cleared is not read back either.
    QVINIClass emptied;
    ASSERT_TRUE(Parse_Text(emptied, Scenario().Text()));
    // Clearing the entries one at a time empties the section without removing it by name. The
    // digest must leave the empty section out, since the loaded object will not have it.
    emptied.Clear("Waypoints", "0");
    emptied.Clear("Waypoints", "1");
    Save_File(emptied, dir.File("EMPTIED.INI"), true);
    QVINIClass reread;
    EXPECT_EQ(Load_File(reread, dir.File("EMPTIED.INI"), true), QVINIClass::LOAD_OK);
    EXPECT_EQ(reread.Find_Section("Waypoints"), nullptr);

    // Clearing a name clears every section and entry of that name.
    QVINIClass ini;
    ASSERT_TRUE(Parse_Text(ini, cases[1].Text));
    ini.Clear("Basic", "Official");
    EXPECT_EQ(ini.Find_Entry("Basic", "Official"), nullptr);
    // Both Basic sections still hold another entry, so the count stays at three with Map; clearing
    // Basic by name then leaves Map alone.
    EXPECT_EQ(ini.Section_Count(), 3);
    ini.Clear("Basic");
    EXPECT_EQ(ini.Find_Section("Basic"), nullptr);
    EXPECT_EQ(ini.Section_Count(), 1);
    ASSERT_TRUE(Parse_Text(ini, cases[2].Text));
    ini.Clear("Basic", "Official");
    EXPECT_EQ(ini.Find_Entry("Basic", "Official"), nullptr);
    // Basic had three entries, and with both Official ones gone only Name remains.
    EXPECT_EQ(ini.Entry_Count("Basic"), 1);
}

TEST(QvIniAccessors, LeptonsAndPercents)
{
    struct Case {
        const char* Text;
        int Leptons;
        int Percent;
    };
    // A cell is 256 leptons, so 1.5 gives 384. Percentages are scaled to 256 and held to 0..255:
    // 50 gives 128, 99 gives 253 after rounding down, and 100 would be 256 but becomes 255. For
    // "1.5" only the whole 1 counts, and 256 / 100 is cut to 2.
    const Case cases[] = {{"1.5", 384, 2}, {"50", 12800 & 0xFFFF, 128}, {"100", 25600, 255}, {"150", 38400, 255},
                          {"-3", 0xFD00, 0}, {"0.25", 64, 0}, {"99", 25344, 253}};
    for (const Case& c : cases) {
        QVINIClass ini;
        ini.Put_String("S", "K", c.Text);
        EXPECT_EQ(ini.Get_Percent("S", "K", 7), c.Percent) << c.Text;
        if (std::string(c.Text) == "1.5" || std::string(c.Text) == "0.25") {
            EXPECT_EQ(ini.Get_Leptons("S", "K", 7), c.Leptons) << c.Text;
        }
    }
    QVINIClass ini;
    EXPECT_EQ(ini.Get_Leptons("S", "absent", 300), 300);
    EXPECT_EQ(ini.Get_Percent("S", "absent", 128), 128);  // 50% read back
    ini.Put_Percent("S", "P", 255);
    // 255 * 100 / 256 is 99.6, cut to 99. Reading that back would give 253, so a percentage need
    // not survive a round trip exactly.
    EXPECT_EQ(Value(ini, "P"), "99");
    ini.Put_Leptons("S", "L", 384);
    EXPECT_EQ(Value(ini, "L"), "1.5");
}

// The checked readers: a number of its kind inside the bounds is read;
// other text, or a number outside them, keeps the default and is told of by
// section and key; an absent key says nothing.
TEST(QvIniAccessors, CheckedReadersKeepTheDefaultForWhatIsNoNumberInRange)
{
    // The lambda captures nothing and can reach this string only because it is static.
    static std::string told;
    platform::DebugSink old = platform::Set_Debug_Sink([](const char* text) { told += text; });
    struct Case {
        const char* Text;
        int Int;       // read with default 7, bounds -5..100
        int Leptons;   // read with default 7, bounds 0..25600 (100 cells)
    };
    // A dollar sign, a trailing h or both mark hexadecimal for the integer reader, while the
    // leptons reader refuses these forms and a plus sign. "50%" is half a cell, 128 leptons. "256"
    // is refused by both, as it lies above 100 and above 100 cells.
    const Case cases[] = {
        {"42", 42, 42 * 256},        {"-5", -5, 7},         {"$1F", 31, 7},        {"1Fh", 31, 7},
        {"$0Ah", 10, 7},             {"101", 7, 7},         {"99999999999", 7, 7}, {"-2147483648", 7, 7},
        {"garbage", 7, 7},           {"12abc", 7, 7},       {"1.5", 7, 384},       {"50%", 7, 128},
        {"255.99", 7, 7},            {"256", 7, 7},         {"-", 7, 7},           {"$", 7, 7},
        {"$123456789", 7, 7},        {"+8", 8, 7},
    };
    for (const Case& c : cases) {
        QVINIClass ini;
        ini.Put_String("S", "K", c.Text);
        told.clear();
        EXPECT_EQ(ini.Get_Int("S", "K", 7, -5, 100), c.Int) << c.Text;
        // No accepted row reads as 7, so a result of 7 means the default was kept and a message is
        // due. The text is cleared before each read so that it holds that read's message alone.
        EXPECT_EQ(told.empty(), c.Int != 7) << c.Text;
        if (c.Int == 7) {
            EXPECT_NE(told.find(std::string("[S] \"K\" = \"") + c.Text + "\" is not"), std::string::npos) << told;
        }
        told.clear();
        EXPECT_EQ(ini.Get_Leptons("S", "K", 7, 0, 25600), c.Leptons) << c.Text;
        EXPECT_EQ(told.empty(), c.Leptons != 7) << c.Text;
    }
    QVINIClass ini;
    told.clear();
    // The default 9 lies outside the bounds 0..1 and is still returned, because only text that was
    // found is tested against them.
    EXPECT_EQ(ini.Get_Int("S", "absent", 9, 0, 1), 9);
    EXPECT_EQ(ini.Get_Fixed_Checked("S", "absent", FixedClass(3, 4)), FixedClass(3, 4));
    EXPECT_EQ(told, "");
    // The sink is shared by the whole program, so the old one has to come back for later tests.
    platform::Set_Debug_Sink(old);
}

TEST(QvIniAccessors, OwnersAndBuildingMasks)
{
    GameHeaps heaps(RulesClass(), true);
    struct OwnerCase {
        const char* Text;
        uint32_t Mask;
    };
    // Each house is one bit: Greece and USSR are bits 1 and 2, giving 0x6. "allies" or "allied"
    // stands for 0x1FB and "soviet" for 0x204, which together make 0x3FF. Multi1 and unknown names
    // add no bit, and an entry with only such names gives 0, not the default.
    const OwnerCase owners[] = {{"allies,soviet", 0x3FF}, {"soviet", 0x204}, {"Greece , USSR", 0x6},
                                {"Multi1,Nobody", 0}, {"allied,Neutral", 0x5FB}};
    for (const OwnerCase& c : owners) {
        QVINIClass ini;
        ini.Put_String("S", "K", c.Text);
        EXPECT_EQ(ini.Get_Owners("S", "K", 0xDEAD), c.Mask) << c.Text;
    }
    struct PutCase {
        uint32_t Mask;
        const char* Text;
    };
    // A group name is written only when all its bits are set. Bit 2 alone is not the whole of
    // "soviet", so the last row names USSR by itself after "allies".
    const PutCase puts[] = {{0x3FF, "allies,soviet"}, {0x204, "soviet"}, {0x6, "Greece,USSR"},
                            {0xC01, "Spain,Neutral,Special"}, {0x1FB | 0x4, "allies,USSR"}};
    for (const PutCase& c : puts) {
        QVINIClass ini;
        ini.Put_Owners("S", "K", c.Mask);
        EXPECT_EQ(Value(ini, "K"), c.Text);
    }
    QVINIClass ini;
    ini.Put_Owners("S", "K", 0x6);
    ini.Put_Owners("S", "K", 0);  // an empty mask clears the entry
    EXPECT_EQ(Value(ini, "K"), "<absent>");
    EXPECT_EQ(ini.Get_Owners("S", "K", 0x99), 0x99u);

    ini.Put_String("S", "B", "powr, weap,nothing,tsla");
    // The unknown name in the list is skipped and the others still count. The shifts use 1u
    // because bit 31 does not fit a signed int.
    EXPECT_EQ(ini.Get_Buildings("S", "B", 0), (1u << 17) | (1u << 2) | (1u << 31));
    // Types 32 and above are refused, never folded onto types 0..31.
    ini.Put_String("S", "B", "WEAF,V01,BRL3,FACT");
    EXPECT_EQ(ini.Get_Buildings("S", "B", 0), 1u << 11);
    ini.Put_Buildings("S", "B", (1u << 0) | (1u << 21));
    // Names are written from the lowest bit up, so bit 0 gives ATEK before bit 21 gives BARR.
    EXPECT_EQ(Value(ini, "B"), "ATEK,BARR");
    ini.Put_Buildings("S", "B", 0);
    EXPECT_EQ(Value(ini, "B"), "<absent>");
}

TEST(QvIniAccessors, TypesByName)
{
    // Weapon names are looked up among the types these rules create, so the heaps must exist
    // before any row runs.
    GameHeaps heaps(Rules_With_All_Weapons(), true);
    using Get = int (QVINIClass::*)(const char*, const char*, int) const;
    using Put = bool (QVINIClass::*)(const char*, const char*, int);
    // Pointers to member functions let one loop try each get and put pair; the int signatures are
    // what make them interchangeable.
    struct Case {
        const char* What;
        Get Getter;
        Put Putter;
        const char* Text;     // stored text
        int Read;             // what the get gives with default 99
        int Written;          // the value put
        const char* PutText;  // what the put writes
    };
    // Unknown text is not treated alike: armor and crate fall back to 0, house, overlay, theater,
    // theme, source and terrain give -1, and bullet and movie keep the default 99. For terrain,
    // only the part before the comma is read, so "t05,extra" gives 3.
    const Case cases[] = {
        {"armor", &QVINIClass::Get_Armor, &QVINIClass::Put_Armor, "Heavy", 3, 4, "concrete"},
        {"armor unknown", &QVINIClass::Get_Armor, &QVINIClass::Put_Armor, "steel", 0, 0, "none"},
        {"sound", &QVINIClass::Get_Sound_Effect, &QVINIClass::Put_Sound_Effect, "scoldy1", 72, 72, "SCOLDY1"},
        {"sound none", &QVINIClass::Get_Sound_Effect, &QVINIClass::Put_Sound_Effect, "<none>", -1, -1, "<none>"},
        {"anim", &QVINIClass::Get_Anim_Type, &QVINIClass::Put_Anim_Type, "samfire", 25, 53, "ELECTRO"},
        {"anim none", &QVINIClass::Get_Anim_Type, &QVINIClass::Put_Anim_Type, "<none>", -1, -1, "<none>"},
        {"weapon", &QVINIClass::Get_Weapon_Type, &QVINIClass::Put_Weapon_Type, "teslazap", 22, 33, "Flamer"},
        {"weapon none", &QVINIClass::Get_Weapon_Type, &QVINIClass::Put_Weapon_Type, "<none>", -1, -1, "<none>"},
        {"warhead", &QVINIClass::Get_Warhead_Type, &QVINIClass::Put_Warhead_Type, "nuke", 7, 3, "Fire"},
        {"warhead none", &QVINIClass::Get_Warhead_Type, &QVINIClass::Put_Warhead_Type, "<none>", 99, -1, "<none>"},
        {"overlay", &QVINIClass::Get_Overlay_Type, &QVINIClass::Put_Overlay_Type, "gold01", 5, 23, "FENC"},
        {"overlay unknown", &QVINIClass::Get_Overlay_Type, &QVINIClass::Put_Overlay_Type, "rock", -1, 24, "WWCRATE"},
        {"bullet", &QVINIClass::Get_Bullet_Type, &QVINIClass::Put_Bullet_Type, "ACK", 2, 17, "NukeDown"},
        {"bullet unknown", &QVINIClass::Get_Bullet_Type, &QVINIClass::Put_Bullet_Type, "Arrow", 99, -1, "<none>"},
        {"house", &QVINIClass::Get_House_Type, &QVINIClass::Put_House_Type, "badguy", 9, 2, "USSR"},
        {"house unknown", &QVINIClass::Get_House_Type, &QVINIClass::Put_House_Type, "Mars", -1, 19, "Multi8"},
        {"movie", &QVINIClass::Get_Movie, &QVINIClass::Put_Movie, "toofar", 91, 21, "KORINTRO"},
        {"movie unknown", &QVINIClass::Get_Movie, &QVINIClass::Put_Movie, "Casablanca", 99, -1, "<none>"},
        {"theater", &QVINIClass::Get_Theater, &QVINIClass::Put_Theater, "interior", 2, 1, "SNOW"},
        {"theater unknown", &QVINIClass::Get_Theater, &QVINIClass::Put_Theater, "DESERT", -1, 0, "TEMPERATE"},
        {"theme", &QVINIClass::Get_Theme, &QVINIClass::Put_Theme, "intro", 21, 9, "AWAIT"},
        {"theme unknown", &QVINIClass::Get_Theme, &QVINIClass::Put_Theme, "Symphony", -1, -1, "No theme"},
        {"source", &QVINIClass::Get_Source, &QVINIClass::Put_Source, "air", 4, 1, "East"},
        {"source unknown", &QVINIClass::Get_Source, &QVINIClass::Put_Source, "Below", -1, 3, "West"},
        {"crate", &QVINIClass::Get_Crate, &QVINIClass::Put_Crate, "icbm", 14, 17, "ChronalVortex"},
        {"crate unknown", &QVINIClass::Get_Crate, &QVINIClass::Put_Crate, "Gold", 0, 0, "Money"},
        {"terrain", &QVINIClass::Get_Terrain_Type, &QVINIClass::Put_Terrain_Type, "t05,extra", 3, 33, "BOXES09"},
        {"terrain unknown", &QVINIClass::Get_Terrain_Type, &QVINIClass::Put_Terrain_Type, "T04", -1, 0, "T01"},
    };
    for (const Case& c : cases) {
        QVINIClass ini;
        ini.Put_String("S", "K", c.Text);
        // The default 99 is no valid answer in any row, so it shows plainly when a getter kept it.
        // The put below uses another key and leaves the text being read alone.
        EXPECT_EQ((ini.*c.Getter)("S", "K", 99), c.Read) << c.What;
        EXPECT_EQ((ini.*c.Getter)("S", "absent", 99), 99) << c.What;
        EXPECT_TRUE((ini.*c.Putter)("S", "P", c.Written)) << c.What;
        EXPECT_EQ(Value(ini, "P"), c.PutText) << c.What;
    }
}

TEST(QvIniAccessors, TriggerTypesAndTheOverlayAssertion)
{
    GameHeaps heaps(Rules_With_Trigger_Types(), true);
    // Creating the object is enough for the lookup to find it by name; it is never handed to the
    // INI object.
    TriggerTypeClass* win = new TriggerTypeClass("win1");
    QVINIClass ini;
    ini.Put_String("S", "K", "WIN1");
    EXPECT_EQ(ini.Get_Trigger_Type("S", "K"), win);
    EXPECT_EQ(ini.Get_Trigger_Type("S", "absent"), nullptr);
    ini.Put_String("S", "K", "lose");
    // A name that matches no trigger type gives null, the same answer as an absent entry.
    EXPECT_EQ(ini.Get_Trigger_Type("S", "K"), nullptr);
    EXPECT_TRUE(ini.Put_Trigger_Type("S", "T", win));
    EXPECT_EQ(Value(ini, "T"), "win1");

    testsupport::TempDir dir;
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // The trap turns the program exit of a failed assertion into an exception that the test can
    // catch.
    testsupport::ExitTrap trap;
    EXPECT_THROW(ini.Put_Overlay_Type("S", "O", -1), platform::ExitCalled);
    // EXPECT_THROW carries on after a failure, so this line is reached either way and the
    // directory is left before dir is destroyed.
    std::filesystem::current_path(old);
}

}  // namespace
