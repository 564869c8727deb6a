/*
 * Checks that a scenario file can be read as an INI and that its map rectangle, theater and
 * waypoints hold usable values. The checks run from the file itself down to single entries and
 * stop at the first failure, which is described in one message for the caller.
 */
#include "editor/scencheck.h"

#include <cstdio>
#include <cstdlib>

#include "display/map.h"
#include "model/qvfile.h"
#include "model/qvini.h"
#include "shell/lookups.h"
#include "terrain/theater.h"

namespace {

// Accepts a decimal number only when it fills the text to its end: "12" passes, "12a" and "" fail.
// The value is written even on failure, and an overflowing number comes back as the limit of long,
// which the callers' range tests reject.
bool Whole_Number(const char* text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

}  // namespace

// On success the error string is left untouched, so the return value alone tells the result.
bool Check_Scenario_INI(const char* name, std::string& error)
{
    char text[128];
    if (name == nullptr || name[0] == '\0') {
        error = "The scenario has no name.";
        return false;
    }
    QVFileClass file(name);
    if (!file.Exists()) {
        std::snprintf(text, sizeof text, "%s does not exist.", name);
        error = text;
        return false;
    }
    QVINIClass ini;
    if (ini.Load(file, false) == QVINIClass::LOAD_FAILED) {
        std::snprintf(text, sizeof text, "%s is not an INI file.", name);
        error = text;
        return false;
    }
    for (const char* section : {"Basic", "Map"}) {
        if (!ini.Is_Present(section)) {
            std::snprintf(text, sizeof text, "[%s] is missing.", section);
            error = text;
            return false;
        }
    }
    struct Field {
        const char* Key;
        long Low;
        long High;
    };
    static const Field fields[] = {{"X", 0, MAP_CELL_W - 1}, {"Y", 0, MAP_CELL_H - 1}, {"Width", 1, MAP_CELL_W},
                                   {"Height", 1, MAP_CELL_H}};
    // These stand in for keys absent from [Map], which is no error, and take part in the edge test
    // below.
    long values[4] = {1, 1, 126, 126};
    for (int i = 0; i < 4; ++i) {
        if (!ini.Is_Present("Map", fields[i].Key)) continue;
        char value[32] = {};
        ini.Get_String("Map", fields[i].Key, "", value, sizeof value);
        if (!Whole_Number(value, values[i]) || values[i] < fields[i].Low || values[i] > fields[i].High) {
            std::snprintf(text, sizeof text, "[Map] %s=%s is not a number from %ld to %ld.", fields[i].Key, value,
                          fields[i].Low, fields[i].High);
            error = text;
            return false;
        }
    }
    // Fields that pass alone can still fail together: X at MAP_CELL_W - 1 with Width 2 ends one
    // cell too far.
    if (values[0] + values[2] > MAP_CELL_W || values[1] + values[3] > MAP_CELL_H) {
        error = "[Map] Width and Height reach past the map's edge.";
        return false;
    }
    char theater[32] = {};
    // Without a Theater key the temperate theater's name is looked up instead.
    ini.Get_String("Map", "Theater", Theaters[THEATER_TEMPERATE].Name, theater, sizeof theater);
    if (Theater_By_Name(theater) < 0) {
        std::snprintf(text, sizeof text, "[Map] Theater=%s is none of the theaters.", theater);
        error = text;
        return false;
    }
    for (int i = 0; i < ini.Entry_Count("Waypoints"); ++i) {
        const char* key = ini.Get_Entry("Waypoints", i);
        char value[32] = {};
        ini.Get_String("Waypoints", key, "", value, sizeof value);
        long number = 0;
        long cell = 0;
        // A cell of -1 is accepted besides the real cells: 5=-1 passes, while 5=-2 and 101=20
        // fail.
        if (!Whole_Number(key, number) || number < 0 || number > 100 || !Whole_Number(value, cell) || cell < -1 ||
            cell >= MAP_CELL_TOTAL) {
            std::snprintf(text, sizeof text, "[Waypoints] %s=%s is not a waypoint on a cell.", key, value);
            error = text;
            return false;
        }
    }
    return true;
}
