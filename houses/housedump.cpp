// The house on the monochrome debug screen: a debugging aid only.
#include <cctype>

#include "houses/house.h"
#include "library/mono.h"
#include "shell/gameassert.h"

namespace {

// The index into counts is the type number, so size must not exceed the array's length. With
// counts {0, 3, 0, 1} the line ends in " 1:3 3:1".
void Print_Counts(DebugScreenClass* mono, const char* label, const int32_t* counts, int size)
{
    // Only the types it has, as type:count.
    mono->Printf("%s", label);
    for (int i = 0; i < size; ++i) {
        // Tested against zero rather than for being positive, so a count that has gone negative
        // still shows up.
        if (counts[i] != 0) mono->Printf(" %d:%d", i, int(counts[i]));
    }
    mono->Print("\n");
}

}  // namespace

// Only reads the house. A null screen makes it return without output, but the house must be active
// even then.
void HouseClass::Debug_Dump(DebugScreenClass* mono) const
{
    GAME_ASSERT(IsActive);
    if (mono == nullptr) return;
    // The lookup can come back null, in which case a question mark stands in for the type's name
    // below.
    const HouseTypeClass* type = HouseTypeClass::By_Index(Class.ID);
    // Starting at the top left puts a repeated dump over the previous one.
    mono->Set_Cursor(0, 0);
    mono->Printf("House %d %s (%s)  IQ:%d  Tech:%d  State:%d\n", int(ID), PlayerName,
                 type != nullptr ? type->IniName : "?", int(IQ), int(Settings.TechLevel), int(State));
    mono->Printf("Live U:%d B:%d I:%d V:%d A:%d\n", int(LiveUnits), int(LiveBuildings), int(LiveInfantry),
                 int(LiveVessels), int(LiveAircraft));
    mono->Printf("Ore:%d Credits:%d Capacity:%d Harvested:%d Spent:%d\n", int(StoredOre), int(Credits),
                 int(StorageCapacity), int(TotalHarvested), int(TotalSpent));
    mono->Printf("Power:%d/%d  Allies:%08X  Enemy:%d  Difficulty:%d\n", int(PowerOutput), int(PowerDrain),
                 unsigned(Allies), int(Enemy), int(Difficulty));
    mono->Printf("Timers Attack:%u AI:%u Team:%u Autocreate:%u End:%u Repair:%u Damage:%u\n",
                 unsigned(AttackTimer.Value()), unsigned(AITimer.Value()), unsigned(TeamTimer.Value()),
                 unsigned(AutocreateTimer.Value()), unsigned(EndTimer.Value()), unsigned(RepairTimer.Value()),
                 unsigned(PowerDamageTimer.Value()));
    // Every flag bit by name, the set ones in capitals.
    static const char* const FlagNames[23] = {
        "active", "human", "control", "produce", "autocreate", "base", "discovered", "full", "defeated", "dying",
        "winning", "losing", "dropped", "sidebar", "revealed", "oreout", "spied", "thieved", "repair", "gps",
        "built", "bit21", "result"};
    uint32_t flags = Flag_Word();
    // Entry n of FlagNames names bit n of the flag word, so the table, its size and this limit
    // have to change together with the word's layout.
    for (int bit = 0; bit < 23; ++bit) {
        char name[16];
        int n = 0;
        // Stopping at 15 characters leaves room in the 16 bytes for the terminator. The cast to
        // unsigned char is needed because toupper is undefined for negative values. With bit 1 set
        // "human" prints as "HUMAN".
        for (const char* c = FlagNames[bit]; *c != '\0' && n < 15; ++c) {
            name[n++] = ((flags >> bit) & 1) ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
        }
        name[n] = '\0';
        mono->Printf("%s ", name);
    }
    mono->Print("\n");
    Print_Counts(mono, "Buildings:", BuildingCount, HOUSE_BUILDING_TYPES);
    Print_Counts(mono, "Units:", UnitCount, HOUSE_UNIT_TYPES);
    Print_Counts(mono, "Infantry:", InfantryCount, HOUSE_INFANTRY_TYPES);
    Print_Counts(mono, "Aircraft:", AircraftCount, HOUSE_AIRCRAFT_TYPES);
    Print_Counts(mono, "Vessels:", VesselCount, HOUSE_VESSEL_TYPES);
    mono->Printf("Factories A:%d I:%d U:%d V:%d B:%d  Producing A:%d I:%d U:%d V:%d B:%d\n", int(AircraftFactories),
                 int(InfantryFactories), int(UnitFactories), int(VesselFactories), int(BuildingFactories),
                 int(AircraftFactory), int(InfantryFactory), int(UnitFactory), int(VesselFactory),
                 int(BuildingFactory));
    // One row for each zone, the core first, as Which_Zone numbers it 0. V is the armour rating,
    // and the columns do not follow the order of the saved record.
    for (const ZoneDefenseRecord& zone : ZoneDefense) {
        mono->Printf("A:%-5d I:%-5d V:%-5d\n", int(zone.AirDefense), int(zone.InfantryDefense),
                     int(zone.ArmorDefense));
    }
}
