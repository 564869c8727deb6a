// Crates: laying them and taking them off the map, the eight crate slots of
// a multiplayer game with their lives, and what a crate gives the object
// that drives or walks onto it. Every random choice here is drawn from the
// scenario's synchronised generator, in a fixed order, so that every machine
// of a network game hands out the same goodies.
#include <cstdint>

#include "buildings/buildingtype.h"
#include "display/map.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/vortex.h"
#include "houses/house.h"
#include "model/combat.h"
#include "model/foot.h"
#include "model/logic.h"
#include "model/tables.h"
#include "model/techno.h"
#include "net/session.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "shell/speech.h"
#include "terrain/overlay.h"
#include "ui/score.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

// Both ends can come up: a table of nine is drawn with 0 and 8. Each call moves the shared
// generator on, so a call added, dropped or moved changes what all later draws give, and it must
// happen alike on every machine.
int Random(int low, int high) { return CurrentScenario.SyncRandom.Range(low, high); }

bool Is_Crate_Overlay(int overlay)
{
    return overlay == OVERLAY_WOOD_CRATE || overlay == OVERLAY_SILVER_CRATE || overlay == OVERLAY_WATER_CRATE;
}

// The sounds and speech of the goodies.
constexpr int VOC_HEAL = 46;         // "HEAL2"
constexpr int VOC_TESLA = 70;        // "TESLA1"
constexpr int VOX_ARMOR_UP = 71;     // "ARMORUP1"
constexpr int VOX_FIREPOWER_UP = 72; // "FIREPO1"
constexpr int VOX_SPEED_UP = 73;     // "UNITSPD1"
constexpr int ANIM_FIREBALL = 0;     // "FBALL1"
constexpr int ANIM_NAPALM = 9;       // "NAPALM3"
constexpr int WARHEAD_SMALL_ARMS = 0;
constexpr int WARHEAD_HIGH_EXPLOSIVE = 1;
constexpr int WARHEAD_FIRE = 3;
// The most vehicle types drawn for a unit goodie before it gives up: a side
// that may own no crate vehicle at all would otherwise draw for ever.
constexpr int UNIT_DRAWS = 1000;

// The squad's soldiers: riflemen mostly, a grenadier, a rocket soldier and
// an engineer.
constexpr int SquadTypes[9] = {0, 0, 0, 0, 0, 0, 1, 2, 4};

// Fixed-point factors: a product and a quotient of two 8.8 values, held to
// what 16 bits keep; a quotient by nothing leaves the value.
FixedClass Times(FixedClass value, int factor)
{
    // The product is taken in 64 bits so that it cannot overflow before it is held to 16, and the
    // 128 rounds to the nearest. A raw 256 with a factor of 384 gives 98,432 >> 8 = 384.
    int64_t raw = (int64_t(value.Raw()) * factor + 128) >> 8;
    return FixedClass::From_Raw(uint16_t(raw < 0 ? 0 : raw > 0xFFFF ? 0xFFFF : raw));
}
FixedClass Over(FixedClass value, int divisor)
{
    if (divisor <= 0) return value;
    // Unlike Times this cuts the fraction off: a raw 100 over 768 is 25,600 / 768 = 33. A raw 256
    // over 512 gives 128.
    int64_t raw = int64_t(value.Raw()) * 256 / divisor;
    return FixedClass::From_Raw(uint16_t(raw > 0xFFFF ? 0xFFFF : raw));
}

int Raw_Cost(int building)
{
    const BuildingTypeClass* type = BuildingTypeClass::Type_By_Index(building);
    return type != nullptr ? type->Cost : 0;
}
int Scaled_Cost(const HouseClass& house, int building) { return house.CostBias * Raw_Cost(building); }

// What the multiplayer houses still in the game own least of: their
// aircraft, soldiers, vehicles and ships plus half their buildings, at most
// 1,000.
int Smallest_Force()
{
    // The start value is both the ceiling and the answer when no house qualifies. A house with 3
    // soldiers, 2 vehicles and 5 buildings counts 3 + 2 + 5 / 2 = 7, the odd building being
    // dropped.
    int least = 1000;
    for (int i = 0; i < Houses.Count(); ++i) {
        const HouseClass* house = Houses.Active_Ptr(i);
        if (house == nullptr || !house->IsActive || house->IsDefeated || house->Type_Number() < HOUSE_MULTI1) continue;
        int force = house->LiveAircraft + house->LiveInfantry + house->LiveUnits + house->LiveVessels +
                    house->LiveBuildings / 2;
        if (force < least) least = force;
    }
    return least;
}

// The combat objects of the ground layer whose centres lie closer to the
// point than the rules' crate radius.
template <class Action>
void For_Area(COORDINATE centre, Action action)
{
    // The layer is walked by index while the action runs, so an action should change only the
    // object it is handed. One that took objects off the layer could make the walk miss others. An
    // object at exactly the radius is left out, and the kind test is what makes the cast to
    // TechnoClass valid.
    const LayerClass& layer = DisplayLayers[LAYER_GROUND];
    for (int i = 0; i < layer.Count(); ++i) {
        ObjectClass* object = layer[i];
        if (object == nullptr || !object->IsActive || !Is_Combat_Kind(object->What_Am_I())) continue;
        if (Distance_Between(object->Center_Coord(), centre) < Rules.CrateRadius) {
            action(*static_cast<TechnoClass*>(object));
        }
    }
}

// A vehicle type that a crate may give the house; -1 when none was found.
int Crate_Vehicle(const HouseClass& house)
{
    // A type that fails a test costs its draw and another is made, so the number of draws spent
    // depends on the house and the rules. All that is tested here must therefore be the same on
    // every machine.
    for (int draw = 0; draw < UNIT_DRAWS; ++draw) {
        int type = Random(0, UNIT_COUNT - 1);
        const UnitTypeClass* vehicle = UnitTypeClass::Type_By_Index(type);
        if (vehicle == nullptr || !vehicle->IsCrateGoodie) continue;
        if ((vehicle->Owner_Mask() & House_Bit(house.ActLike)) == 0) continue;
        if (type == UNIT_MCV && !Session.Bases) continue;
        return type;
    }
    return -1;
}

}  // namespace

bool Put_Crate_At(CELL cell)
{
    if (!Map.Is_Valid_Cell(cell) || !Map.In_Playfield(cell)) return false;
    const CellClass& c = Map[cell];
    if (c.OverlayType != CELL_OVERLAY_NONE) return false;
    // The test is the one of play, not of a scenario being set up.
    const int depth = ScenarioInitDepth;
    // The depth is put back before the first return that follows. A return added between these
    // lines would leave the game out of its set-up state for good.
    ScenarioInitDepth = 0;
    // Floating is asked first and settles the picture: a cell open to ships gets the water crate,
    // and tracks are tried only when ships cannot enter. Pick_Up_Crate later reads that overlay to
    // tell a crate at sea.
    const bool floats = c.Is_Clear_To_Move(SPEED_FLOAT);
    const bool clear = floats || c.Is_Clear_To_Move(SPEED_TRACK);
    ScenarioInitDepth = depth;
    if (!clear) return false;
    new OverlayClass(floats ? OVERLAY_WATER_CRATE : OVERLAY_WOOD_CRATE, cell, -1);
    return true;
}

// Clears the map only. The slot that may hold this cell is not touched, so a crate with a life of
// its own goes through CrateSlot::Remove, which calls this.
bool Take_Crate_From(CELL cell)
{
    if (!Map.Is_Valid_Cell(cell) || !Map.In_Playfield(cell)) return false;
    CellClass& c = Map[cell];
    if (!Is_Crate_Overlay(c.OverlayType)) return false;
    c.OverlayType = CELL_OVERLAY_NONE;
    c.OverlayData = 0;
    c.Redraw_Objects();
    return true;
}

bool CrateSlot::Remove()
{
    // A cell of -1 marks a free slot, which is what Place_Random_Crate looks for. The slot is
    // emptied even when the crate is already gone from the map, since the result of
    // Take_Crate_From is not looked at.
    if (Cell == -1) return false;
    Take_Crate_From(Cell);
    Cell = -1;
    Timer.Stop();
    return true;
}

bool CrateSlot::Create(CELL cell)
{
    // The old crate goes before the new cell is tried, so a failure leaves the slot empty rather
    // than as it was. A failure also makes no draw for the life.
    Remove();
    if (!Put_Crate_At(cell)) return false;
    Cell = cell;
    const int regen = Rules.CrateRegen.Raw();
    // The life is drawn between 450 and 1,800 ticks for each whole unit of the rule, which is held
    // in 256ths. A raw 512 gives 900 to 3,600.
    Timer.Set(uint32_t(Random((regen * 450 + 128) >> 8, (regen * 1800 + 128) >> 8)));
    return true;
}

bool MapClass::Place_Random_Crate()
{
    CrateSlot* slot = nullptr;
    for (CrateSlot& candidate : Crates) {
        if (candidate.Cell == -1) {
            slot = &candidate;
            break;
        }
    }
    // With all slots taken it leaves before any draw, so the state of the slots is part of what
    // must agree between machines.
    if (slot == nullptr) return false;
    for (int tries = 0; tries < 1000; ++tries) {
        // The two draws stand in statements of their own because C++ does not fix the order in
        // which a call's arguments are worked out. As arguments, x and y could change places
        // between builds.
        int x = Random(PlayfieldX, PlayfieldX + PlayfieldWidth - 1);
        int y = Random(PlayfieldY, PlayfieldY + PlayfieldHeight - 1);
        // The row goes into the upper seven bits and the column into the lower seven: row 3,
        // column 10 is 3 * 128 + 10 = 394. A cell that will not take a crate costs two draws and
        // the loop tries again.
        if (slot->Create(CELL(((y & 127) << 7) | (x & 127)))) return true;
    }
    return false;
}

bool MapClass::Remove_Crate(CELL cell)
{
    if (Session.Type != GAME_NORMAL) {
        for (CrateSlot& slot : Crates) {
            if (slot.Cell == cell) {
                slot.Remove();
                break;
            }
        }
    }
    // A crate of the scenario's own (laid from its overlay pack in any kind
    // of game) has no slot: it goes too, or it would give without end.
    if (Is_Valid_Cell(cell) && Is_Crate_Overlay(Cells[cell].OverlayType)) {
        // When a slot was emptied above, the overlay is already gone and this is passed by. The
        // result is false whether or not a crate was removed, so it tells the caller nothing.
        Cells[cell].OverlayType = CELL_OVERLAY_NONE;
        Cells[cell].OverlayData = 0;
    }
    return false;
}

// The result answers whether the object may go on with its move. It is false when the goodie now
// stands in the cell, as a new vehicle or a squad does, or when the finder did not survive, and
// true when there was nothing to pick up.
bool CellClass::Pick_Up_Crate(ObjectClass* object)
{
    if (object == nullptr || !object->IsActive || !Is_Crate_Overlay(OverlayType)) return true;
    if (!Is_Combat_Kind(object->What_Am_I())) return true;
    TechnoClass* picker = static_cast<TechnoClass*>(object);
    if (!picker->House.Is_Valid()) return true;
    HouseClass& house = *picker->House;
    const bool multiplayer = Session.Type != GAME_NORMAL;
    // True only on the machine whose player found the crate. What hangs on it may touch sound,
    // sidebar and shroud, but must not draw from the generator, or the machines part ways.
    const bool players = &house == PlayerPtr;
    const bool water = OverlayType == OVERLAY_WATER_CRATE;
    const CELL cell = CellNumber;
    const COORDINATE centre = Cell_Coord();

    // 1. The kind.
    int kind = CRATE_MONEY;
    bool mcv = false;
    int money = 0;
    if (!multiplayer) {
        kind = OverlayType == OVERLAY_SILVER_CRATE ? Rules.SilverCrate
               : OverlayType == OVERLAY_WOOD_CRATE ? Rules.WoodCrate
                                                   : Rules.WaterCrate;
    } else {
        int total = 0;
        for (int share : CrateShares) total += share;
        // A weighted pick: with shares 10, 30 and 60 a draw of 35 passes 10 and stops at 40, the
        // second kind. As the draw starts at 1, a kind with a share of 0 cannot be picked.
        int n = Random(1, total);
        int running = 0;
        for (int k = 0; k < CRATE_COUNT; ++k) {
            running += CrateShares[k];
            if (running >= n) {
                kind = k;
                break;
            }
        }
        // The corrections run in order and each sees what the last one left. Money for a house
        // without buildings becomes a unit, and on water that unit becomes money again further
        // down.
        const bool no_base = house.LiveBuildings == 0;
        if ((kind == CRATE_MONEY || kind == CRATE_HEAL_BASE) && no_base) kind = CRATE_UNIT;
        if (kind == CRATE_CLOAK && picker->CanCloak) kind = CRATE_MONEY;
        if (kind == CRATE_REVEAL && house.IsMapRevealed) kind = CRATE_DARKNESS;
        if (kind == CRATE_TIME_QUAKE) {
            int minutes = int(Score.GameTime / 3600);
            // The limit keeps the upper end of the draw from going below 0. The chance is 1 in 101
            // at the start, 1 in 11 after 90 minutes and certain from 100 on.
            if (minutes > 100) minutes = 100;
            bool stays = Random(0, 100 - minutes) == 0;
            if (stays) {
                int least = Smallest_Force();
                // The second hurdle passes 1 time in least + 1, so the more the weakest house
                // still owns, the rarer the quake. With a force of 9 that is 1 in 10.
                stays = Random(0, least) == least;
            }
            if (!stays) kind = CRATE_MONEY;
        }
        if (no_base && Session.Bases && house.UnitCount[UNIT_MCV] == 0 &&
            house.Available_Money() > house.CostBias * (Raw_Cost(BUILDING_PROC) + Raw_Cost(BUILDING_POWR))) {
            kind = CRATE_UNIT;
            // Tells the unit goodie to skip its own choice of vehicle. On water the kind turns to
            // money below and the mark has no effect.
            mcv = true;
        }
        if (kind == CRATE_MONEY && house.Building_Count(BUILDING_FACT) > 0 && house.Building_Count(BUILDING_PROC) == 0 &&
            house.Available_Money() < Scaled_Cost(house, BUILDING_PROC)) {
            // A sum set here replaces the random one, and the money goodie then makes no draw at
            // all.
            money = Scaled_Cost(house, BUILDING_PROC);
        }
        if (water && (kind == CRATE_UNIT || kind == CRATE_SQUAD)) kind = CRATE_MONEY;
    }
    // In a single-player game the kind comes straight from the rules, so it is held to the tables
    // that it indexes next.
    if (kind < 0 || kind >= CRATE_COUNT) kind = CRATE_MONEY;

    // 2. The statistics of an internet game.
    if (Session.Type == GAME_INTERNET && house.Statistics[STAT_CRATES_FOUND] != nullptr) {
        house.Statistics[STAT_CRATES_FOUND]->Increment(kind);
    }

    // 3. The crate goes; a multiplayer game lays another elsewhere.
    Map.Remove_Crate(cell);
    // The found crate was removed first, so its slot is free for this one. The draws made here
    // come before those of the goodie, and swapping the two steps would change both.
    if (multiplayer && Rules.IsMPCrates) Map.Place_Random_Crate();

    // 4. Its picture.
    if (CrateAnims[kind] != -1) new AnimClass(CrateAnims[kind], centre);

    // 5. The goodie.
    const int value = CrateData[kind];
    switch (kind) {
    case CRATE_MONEY:
        house.Refund_Money(money != 0 ? money : Random(100, value));
        break;
    case CRATE_UNIT: {
        int type = -1;
        if (mcv) {
            type = UNIT_MCV;
        } else if (house.Building_Count(BUILDING_PROC) > 0 && house.UnitCount[UNIT_HARVESTER] == 0) {
            type = UNIT_HARVESTER;
        } else {
            type = Crate_Vehicle(house);
        }
        const UnitTypeClass* vehicle = UnitTypeClass::Type_By_Index(type);
        ObjectClass* made = vehicle != nullptr ? vehicle->Create_Object(&house) : nullptr;
        if (made != nullptr) {
            // The new vehicle now holds the cell, so the finder is told to stop. If it cannot be
            // placed it is deleted, and the finder moves on with nothing.
            if (made->Unlimbo(centre, 0)) return false;
            delete made;
        }
        break;
    }
    case CRATE_PARA_BOMB:
    case CRATE_SONAR:
    case CRATE_ICBM: {
        SpecialWeaponType weapon = kind == CRATE_PARA_BOMB ? SPC_PARABOMB : kind == CRATE_SONAR ? SPC_SONAR : SPC_NUKE;
        if (house.SpecialWeapons[weapon].Enable(true) && players) {
            Map.Add(RTTI_SPECIAL, weapon);
            Map.Flag_Strips_To_Redraw();
        }
        break;
    }
    case CRATE_HEAL_BASE:
        if (players) Sound_Effect_At(VOC_HEAL, picker->Center_Coord());
        for (int i = 0; i < Logic.Count(); ++i) {
            ObjectClass* healed = Logic[i];
            if (healed == nullptr || !healed->IsActive || healed->Owner() != house.Type_Number()) continue;
            // Goes over all that the house owns in the Logic list, so vehicles and soldiers are
            // made whole along with the buildings.
            healed->Strength = int16_t(healed->Type_Class().MaxStrength);
        }
        break;
    case CRATE_CLOAK:
        For_Area(centre, [](TechnoClass& techno) { techno.CanCloak = 1; });
        break;
    case CRATE_EXPLOSION: {
        // The finder is hit with a copy, so the five blasts below still deal the full value.
        int damage = value;
        picker->Take_Damage(damage, 0, WARHEAD_SMALL_ARMS, nullptr);
        for (int i = 0; i < 5; ++i) {
            COORDINATE point = Scatter_Coord(centre, Random(0, 512), false);
            new AnimClass(ANIM_FIREBALL, point);
            Damage_At_Coord(point, value, nullptr, WARHEAD_HIGH_EXPLOSIVE);
        }
        break;
    }
    case CRATE_NAPALM: {
        COORDINATE from = picker->Center_Coord();
        // Halfway between the finder and the middle of the cell: 384 and 128 give 256.
        COORDINATE point = XY_Coord(uint16_t((Coord_X(from) + Coord_X(centre)) / 2),
                                    uint16_t((Coord_Y(from) + Coord_Y(centre)) / 2));
        new AnimClass(ANIM_NAPALM, point);
        Damage_At_Coord(point, value, nullptr, WARHEAD_FIRE);
        break;
    }
    case CRATE_SQUAD:
        for (int i = 0; i < 5; ++i) {
            const InfantryTypeClass* soldier = InfantryTypeClass::Type_By_Index(SquadTypes[Random(0, 8)]);
            if (soldier != nullptr) soldier->Create_At_Cell(cell, HousesType(house.Type_Number()));
        }
        return false;
    case CRATE_DARKNESS:
        if (players) {
            for (int i = 0; i < Map.Cells.Length(); ++i) {
                CellClass& dark = Map.Cells[i];
                if (!dark.IsRevealed && !dark.IsFullyVisible) continue;
                dark.Redraw_Objects();
                dark.IsRevealed = 0;
                dark.IsFullyVisible = 0;
            }
            const LayerClass& layer = DisplayLayers[LAYER_GROUND];
            for (int i = 0; i < layer.Count(); ++i) {
                ObjectClass* seer = layer[i];
                if (seer != nullptr && seer->IsActive && Is_Combat_Kind(seer->What_Am_I()) &&
                    seer->Owner() == PlayerPtr->Type_Number()) {
                    seer->Look_Around();
                }
            }
            Map.Mark_For_Redraw(true);
        }
        break;
    case CRATE_REVEAL:
        // Set on all machines, not just the finder's, because the choice of a later crate reads
        // it. Only the uncovering of the map is the player's own affair.
        house.IsMapRevealed = 1;
        if (players) {
            for (int i = 0; i < Map.Cells.Length(); ++i) Map.Map_Cell(CELL(i), PlayerPtr);
        }
        break;
    case CRATE_ARMOR:
    case CRATE_SPEED:
    case CRATE_FIREPOWER: {
        bool theirs = false;
        For_Area(centre, [&](TechnoClass& techno) {
            if (kind == CRATE_ARMOR) {
                // Armour divides where the other two multiply. With a value of 512 a raw bias of
                // 256 becomes 128 for armour but 512 for firepower or speed, and repeated crates
                // add to the effect.
                techno.ArmorBias = Over(techno.ArmorBias, value);
            } else if (kind == CRATE_FIREPOWER) {
                techno.FirepowerBias = Times(techno.FirepowerBias, value);
            } else if (Is_Foot_Kind(techno.What_Am_I())) {
                FootClass& foot = static_cast<FootClass&>(techno);
                foot.SpeedBias = Times(foot.SpeedBias, value);
            } else {
                return;
            }
            if (PlayerPtr != nullptr && techno.Owner() == PlayerPtr->Type_Number()) theirs = true;
        });
        if (theirs) Speak(kind == CRATE_ARMOR ? VOX_ARMOR_UP : kind == CRATE_SPEED ? VOX_SPEED_UP : VOX_FIREPOWER_UP);
        break;
    }
    case CRATE_TIME_QUAKE:
        PendingQuake = 1;
        break;
    case CRATE_INVULNERABILITY:
        For_Area(centre, [&](TechnoClass& techno) {
            // The value is in 256ths of 900 ticks: 256 gives 900 and 384 gives 1,350.
            techno.InvulnerabilityTimer.Set(uint32_t((value * 900 + 128) >> 8));
            techno.Mark_On_Map(MARK_REDRAW);
        });
        break;
    case CRATE_VORTEX:
        if (!Vortex.Is_Active()) {
            Vortex.Appear(centre);
            Vortex.Set_Target(picker);
            Sound_Effect_At(VOC_TESLA, picker->Center_Coord());
        }
        break;
    default: break;
    }
    // A goodie that destroyed its finder stops the finder's move.
    return picker->IsActive != 0;
}
