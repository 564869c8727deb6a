/*
 * Turns names into table indices or, for owners, into a mask of house bits; an unknown theater
 * gives THEATER_NONE, an unknown crate 0 and an unknown owner an empty mask.
 */
#include "houses/housetype.h"
#include "model/names.h"
#include "model/tables.h"
#include "shell/lookups.h"
#include "terrain/theater.h"

int Source_By_Name(const char* name)
{
    return Name_Index(SourceNames, SOURCE_NAME_COUNT, name);
}

int Theater_By_Name(const char* name)
{
    for (int theater = 0; theater < THEATER_COUNT; ++theater) {
        if (Same_Name(Theaters[theater].Name, name)) {
            return theater;
        }
    }
    return THEATER_NONE;
}

int Crate_By_Name(const char* name)
{
    int crate = Name_Index(CrateNames, CRATE_COUNT, name);
    return crate < 0 ? 0 : crate;
}

uint32_t Owner_Bits_From_Name(const char* name)
{
    // The two side masks share no bit: 0x204 is bits 2 and 9, 0x1FB the other eight of bits 0 to
    // 9.
    if (Same_Name(name, "soviet")) {
        return 0x204;
    }
    if (Same_Name(name, "allies") || Same_Name(name, "allied")) {
        return 0x1FB;
    }
    int house = HouseTypeClass::By_Name(name);
    if (house < 0 || house >= HOUSE_MULTI1) {
        return 0;
    }
    return uint32_t{1} << house;
}
