/*
 * Runs the whole build in two phases. The art, sound, map and movie writers first put plain files
 * into the target directory; then a DataSet receives the generated texts, takes in the loose files
 * that belong in archives and writes the result. The steps share nothing but the directory, and
 * the first one that fails ends the build, leaving what was already written in place.
 */
#include "tools/datakit/datakit.h"

#include <cstdio>
#include <filesystem>

#include "tools/datakit/dataset.h"
#include "tools/datakit/dialogart.h"
#include "tools/datakit/effectart.h"
#include "tools/datakit/buildingart.h"
#include "tools/datakit/infantryart.h"
#include "tools/datakit/aircraftart.h"
#include "tools/datakit/unitart.h"
#include "tools/datakit/vesselart.h"
#include "tools/datakit/fontwriter.h"
#include "tools/datakit/mapwriter.h"
#include "tools/datakit/briefart.h"
#include "tools/datakit/moviewriter.h"
#include "tools/datakit/radarart.h"
#include "tools/datakit/scoreart.h"
#include "tools/datakit/settings.h"
#include "tools/datakit/shapeart.h"
#include "tools/datakit/sidebarart.h"
#include "tools/datakit/sounds.h"
#include "tools/datakit/terrainart.h"

namespace datakit {

namespace {

// The settings, rules and text tables.
bool Add_Texts_And_Rules(DataSet& set)
{
    // Both INI files are checked before anything is added, so a problem in either leaves the set
    // untouched.
    IniWriter settings = Settings_Ini();
    IniWriter rules = Rules_Ini();
    for (const IniWriter* ini : {&settings, &rules}) {
        std::string problems = ini->Problems();
        if (!problems.empty()) {
            std::fprintf(stderr, "datakit: INI text the game would misread:\n%s", problems.c_str());
            return false;
        }
    }
    set.Add("VANTREL.INI", settings.Text());
    set.Add("RULES.INI", rules.Text());
    auto main_table = Main_Text_Table();
    auto debug_table = Debug_Text_Table();
    // Either table may come back without a value; both are tested here because the moves below
    // dereference them.
    if (!main_table || !debug_table) {
        return false;
    }
    set.Add("VANTREL.ENG", std::move(*main_table));
    set.Add("DEBUG.ENG", std::move(*debug_table));
    return true;
}

}  // namespace

bool Build_Data_Set(const std::string& directory)
{
    std::error_code error;
    // An existing directory is no error here, so a build can be repeated into the same place.
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::fprintf(stderr, "datakit: cannot create %s: %s\n", directory.c_str(), error.message().c_str());
        return false;
    }
    // Writers that write their files straight into the directory come first;
    // what the packing table puts into archives is then collected from it.
    if (!Write_Sound_Files(directory)) return false;
    if (!Write_Display_Data(directory)) return false;
    if (!Write_Movie_Files(directory)) return false;
    if (!Write_Briefing_Art(directory)) return false;
    if (!Write_Shape_Data(directory)) return false;
    if (!Write_Effect_Shapes(directory)) return false;
    if (!Write_Vortex_Tables(directory)) return false;
    if (!Write_Vehicle_Shapes(directory)) return false;
    if (!Write_Vessel_Shapes(directory)) return false;
    if (!Write_Building_Shapes(directory)) return false;
    if (!Write_Soldier_Shapes(directory)) return false;
    if (!Write_Aircraft_Shapes(directory)) return false;
    if (!Write_Dialog_Shapes(directory)) return false;
    if (!Write_Sidebar_Shapes(directory)) return false;
    if (!Write_Radar_Shapes(directory)) return false;
    if (!Write_Score_Art(directory)) return false;
    if (!Write_Map_Data(directory)) return false;
    if (!Write_Terrain_Data(directory)) return false;
    // The set exists in memory alone until Write, so a failure in the next two steps produces no
    // archives.
    DataSet set;
    if (!Add_Texts_And_Rules(set)) return false;
    // Must follow all the writers above: a file written later would stay loose instead of being
    // packed. It must also come before Write, which packs just what the set holds.
    if (!set.Collect_Loose_Files(directory)) return false;
    return set.Write(directory);
}

}  // namespace datakit
