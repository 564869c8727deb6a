// Every scenario of the data kit read and written back unchanged under
// another name: the two files hold the same sections, keys and values, and
// the map and overlay packs decode to the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "library/buffstraw.h"
#include "library/lcw.h"
#include "library/diskfile.h"
#include "model/qvini.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/scenfile.h"
#include "support/kitgame.h"
#include "support/testsupport.h"
#include "tools/datakit/scenarios.h"
#include "tools/datakit/skirmish.h"

namespace {

// The INI's sections as maps of key to value.
class ReadINI : public QVINIClass {
public:
    explicit ReadINI(const std::string& path)
    {
        DiskFileClass file(path.c_str());
        Loaded = Load(file, false) != LOAD_FAILED;
    }
    std::map<std::string, std::map<std::string, std::string>> Contents() const
    {
        std::map<std::string, std::map<std::string, std::string>> result;
        for (const auto& section : Sections) {
            auto& entries = result[section->Name];
            for (const Entry& entry : section->Entries) entries[entry.Name] = entry.Value;
        }
        return result;
    }
    // The pack's content unpacked: blocks of a 16-bit packed size, a 16-bit
    // unpacked size and the packed bytes. Two packers may pack one content
    // differently; the content is what must survive.
    std::vector<uint8_t> Pack(const char* section) const
    {
        std::vector<uint8_t> bytes(65536 * 2);
        int length = Get_Base64_Block(section, bytes.data(), int(bytes.size()));
        std::vector<uint8_t> content;
        for (int at = 0; at + 4 <= length;) {
            const int packed = bytes[size_t(at)] | bytes[size_t(at) + 1] << 8;
            const int unpacked = bytes[size_t(at) + 2] | bytes[size_t(at) + 3] << 8;
            at += 4;
            if (packed <= 0 || at + packed > length || unpacked <= 0) break;
            std::vector<uint8_t> block(static_cast<size_t>(unpacked));
            if (LCW_Unpack_Limited(bytes.data() + at, block.data(), unpacked, packed) != unpacked) break;
            content.insert(content.end(), block.begin(), block.end());
            at += packed;
        }
        return content;
    }
    // A value as the game reads it: the same text, or the same number.
    static bool Same_Value(const std::string& a, const std::string& b)
    {
        if (a == b) return true;
        QVINIClass one;
        QVINIClass two;
        one.Put_String("x", "v", a.c_str());
        two.Put_String("x", "v", b.c_str());
        return one.Get_Fixed("x", "v", FixedClass(0)) == two.Get_Fixed("x", "v", FixedClass(0)) &&
               one.Get_Fixed("x", "v", FixedClass(0)) != FixedClass(0);
    }
    std::string Text_Block(const char* section) const
    {
        char text[4096] = {};
        Get_Text_Block(section, text, sizeof text);
        return text;
    }
    bool Loaded = false;
};

// An object line whose health column moved to the nearest share the
// object's strength can hold (a soldier of 50 points holds 100/256 as 20
// points, written back as 102/256); every other field the same.
bool Same_Object(const std::string& section, const std::string& a, const std::string& b)
{
    if (section != "INFANTRY" && section != "UNITS" && section != "SHIPS" && section != "STRUCTURES") return false;
    auto split = [](const std::string& text) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
            fields.push_back(text.substr(start, comma - start));
        }
        fields.push_back(text.substr(start));
        return fields;
    };
    auto one = split(a);
    auto two = split(b);
    if (one.size() != two.size() || one.size() < 3) return false;
    for (size_t i = 0; i < one.size(); ++i) {
        if (i == 2) {
            if (std::abs(std::atoi(one[i].c_str()) - std::atoi(two[i].c_str())) > 6) return false;
        } else if (one[i] != two[i]) {
            return false;
        }
    }
    return true;
}

class ScenarioRoundTrip : public testsupport::KitGameTest {};

TEST_F(ScenarioRoundTrip, EveryKitScenarioSavedUnchangedUnderAnotherNameHoldsWhatItsFileHeld)
{
    testsupport::TempDir kit;
    ASSERT_TRUE(datakit::Write_Campaign_Scenarios(kit.Path()));
    ASSERT_TRUE(datakit::Write_Skirmish_Scenarios(kit.Path()));
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(kit.Path())) {
        std::string name = file.path().filename().string();
        if (name.rfind("SC", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".INI") names.push_back(name);
    }
    ASSERT_GE(names.size(), 4u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Read as the editor reads it.
        EditorMode = true;
        CurrentScenario.Set_Scenario_Name(name.c_str());
        ASSERT_TRUE(Read_Scenario_INI(name.c_str()));
        // The same number: the number sets the houses' tech level.
        std::string copy = name;
        copy[5] = 'W';
        copy[6] = 'D';
        std::remove(copy.c_str());
        ASSERT_TRUE(Write_Scenario_INI(copy.c_str(), name.c_str()));
        EXPECT_FALSE(std::filesystem::exists(copy + ".$$$"));

        ReadINI original(kit.Path() + "/" + name);
        ReadINI saved(copy);
        ASSERT_TRUE(original.Loaded && saved.Loaded);
        auto before = original.Contents();
        auto after = saved.Contents();
        for (const auto& [section, entries] : before) {
            if (section == "Digest") continue;
            auto found = after.find(section);
            if (found == after.end()) {
                ADD_FAILURE() << "section [" << section << "] is missing";
                continue;
            }
            if (section == "MapPack" || section == "OverlayPack") continue;
            if (section == "Briefing") {
                // One text, whose lines the writer may break elsewhere.
                EXPECT_EQ(original.Text_Block("Briefing"), saved.Text_Block("Briefing"));
                continue;
            }
            for (const auto& [key, value] : entries) {
                auto entry = found->second.find(key);
                if (entry == found->second.end()) {
                    ADD_FAILURE() << "[" << section << "] " << key << " is missing";
                } else {
                    EXPECT_TRUE(ReadINI::Same_Value(entry->second, value) || Same_Object(section, entry->second, value))
                        << "[" << section << "] " << key << "=" << value << " became " << entry->second;
                }
            }
        }
        for (const char* pack : {"MapPack", "OverlayPack"}) {
            EXPECT_TRUE(original.Pack(pack) == saved.Pack(pack)) << pack << " differs";
        }
        // What the writer added (keys at their defaults, every house) reads
        // back as it was written: a second save changes nothing.
        CurrentScenario.Set_Scenario_Name(copy.c_str());
        ASSERT_TRUE(Read_Scenario_INI(copy.c_str()));
        std::string again = copy;
        again[6] = 'C';
        ASSERT_TRUE(Write_Scenario_INI(again.c_str(), copy.c_str()));
        ReadINI resaved(again);
        auto third = resaved.Contents();
        after.erase("Digest");
        third.erase("Digest");
        EXPECT_TRUE(after == third) << "a second save of " << name << " differs from the first";
        std::remove(copy.c_str());
        std::remove(again.c_str());
    }
    EditorMode = false;
}

}  // namespace
