// A building under fire: the attack noted on its house, the fires and
// flames of a damaged building, the craters, fireballs and clean-up of a
// destroyed one (its place in the base plan, its cargo, a gap generator's
// shroud, a shipyard's ships, a barrel's blast into its neighbours), the
// strike back at the attacker, and the crew a destroyed building leaves.
#include "buildings/building.h"
#include "buildings/buildingpriv.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "houses/base.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/target.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "shell/speech.h"
#include "terrain/smudge.h"
#include "units/infantry.h"
#include "units/vessel.h"

using namespace building_detail;

namespace {

constexpr int WARHEAD_FIRE = 3;      // "Fire"
constexpr int BULLET_INVISIBLE = 0;  // "Invisible"

constexpr int ANIM_FBALL1 = 0;
constexpr int ANIM_FIRE3 = 13;
constexpr int ANIM_FIRE2 = ANIM_FIRE_MED;
constexpr int ANIM_BURN_S = 22;
constexpr int ANIM_BURN_M = 23;
constexpr int ANIM_BURN_L = 24;
constexpr int ANIM_FLMSPT = 52;

constexpr int SMUDGE_CRATER = 0;  // "CR1" .. "CR6"

// The shake is the build cost divided by this in whole numbers: a cost of 2000 gives 5, and one
// below 400 gives 0 and no shake.
constexpr int SHAKE_COST_STEP = 400;
constexpr int REMOVAL_DELAY = 8;
constexpr int SHIPYARD_REACH = 512;
constexpr int BARREL_BLAST_STRENGTH = 200;
constexpr int BARREL_BLAST_SPEED = 30;

// Both ends are included. The draws come from the scenario's SyncRandom, so adding, dropping or
// reordering a call anywhere here changes every later result of that sequence.
int Random(int low, int high) { return CurrentScenario.SyncRandom.Range(low, high); }

// An animation that burns on the building (drawn with it and gone with it).
void Burn_On(BuildingClass* building, int type, COORDINATE coord, int delay, int loops)
{
    AnimClass* anim = new AnimClass(type, coord, delay, loops);
    if (anim != nullptr) anim->Attach_To(building);
}

bool Is_Engineer(const TechnoClass* source)
{
    // The kind is checked before the cast, which is valid for infantry alone.
    if (source == nullptr || source->What_Am_I() != RTTI_INFANTRY) return false;
    return static_cast<const InfantryClass*>(source)->Class->ID == INFANTRY_ENGINEER;
}

// The fires of a building crossing half strength or down to its last
// point.
void Damage_Effects(BuildingClass* building, ResultType result, int warhead, const TechnoClass* source)
{
    const BuildingTypeClass& type = *building->Class;
    if (result == DAMAGE_HALF && type.ID == BUILDING_V19) {
        COORDINATE coord = building->Coord;
        COORDINATE flame = XY_Coord(uint16_t(Coord_X(coord) + 304), uint16_t(Coord_Y(coord) + 64));
        Burn_On(building, ANIM_FLMSPT, flame, 1, 1);
    }
    Sound_Effect_At(Sound_Effect_By_Name("KABOOM1"), building->Coord);

    CELL origin = Cell_Of_Coord(building->Coord);
    const int16_t* list = building->Occupy_List();
    // Larger buildings burn more thinly. A 2 by 2 type draws from 0 to 9: five of the ten values
    // give a small fire, three a medium, one a large and 0 none. A 3 by 3 type draws from 0 to 11,
    // where 10 and 11 give none either. For a 1 by 1 type the limit is 7, so a large fire cannot
    // come up.
    const int picks = type.Width() + type.Height() + 5;
    for (int i = 0; list != nullptr && list[i] != REFRESH_EOL; ++i) {
        CELL cell = Cell_Plus_Offset(origin, list[i]);
        // A negative result marks a footprint cell off the map, which gets no effect.
        if (cell < 0) continue;
        COORDINATE point = Scatter_Coord(Cell_Center_Coord(cell), 96, false);
        if (warhead == WARHEAD_FIRE) {
            int pick = Random(0, picks);
            if (pick >= 1 && pick <= 5) {
                Burn_On(building, ANIM_BURN_S, point, 0, Random(1, 3));
            } else if (pick >= 6 && pick <= 8) {
                Burn_On(building, ANIM_BURN_M, point, 0, Random(1, 3));
            } else if (pick == 9) {
                Burn_On(building, ANIM_BURN_L, point, 0, 1);
            }
        } else if (Random(0, 99) < 50 && !Is_Engineer(source)) {
            // The delay is drawn in its own statement because C++ leaves the order of evaluating
            // arguments open; two draws inside one call could come out either way round.
            int delay = Random(0, 7);
            Burn_On(building, ANIM_FIRE3, point, delay, Random(1, 3));
        }
    }
}

// What a destroyed building sets going before it is taken away.
void Destruction(BuildingClass* building, TechnoClass* source, bool forced)
{
    const BuildingTypeClass& type = *building->Class;
    HouseClass* house = building->House;

    // Its owner may build it again by the base plan.
    if (building->IsRebuildable && type.TechLevel != -1 && house != nullptr &&
        house->Type_Number() == BasePlan.House && BasePlan.Get_Node(building) == nullptr) {
        BaseNodeClass node;
        node.Type = uint8_t(type.ID);
        node.Cell = Cell_Of_Coord(building->Coord);
        BasePlan.Nodes.Add(node);
    }

    // Nobody inside survives.
    while (building->Cargo.Is_Something_Attached()) {
        // Each passenger is taken off the cargo list before it is deleted, so the list never
        // points at a dead object and the loop comes to an end.
        ObjectClass* passenger = building->Cargo.Detach_First();
        if (passenger == nullptr) break;
        delete passenger;
    }

    Sound_Effect_At(Sound_Effect_By_Name("KABOOM22"), building->Coord);

    CELL origin = Cell_Of_Coord(building->Coord);
    const int16_t* list = building->Occupy_List();
    for (int i = 0; list != nullptr && list[i] != REFRESH_EOL; ++i) {
        CELL cell = Cell_Plus_Offset(origin, list[i]);
        if (cell < 0) continue;
        COORDINATE centre = Cell_Center_Coord(cell);
        // Each footprint cell gets one of six craters and one fireball. Half of the cells also get
        // an ANIM_FIRE3, and half of those an ANIM_FIRE2 on top, so about one cell in four has
        // both.
        new SmudgeClass(SMUDGE_CRATER + Random(0, 5), centre, -1);
        if (Random(0, 99) < 50) {
            COORDINATE point = Scatter_Coord(centre, 128, false);
            int delay = Random(0, 7);
            new AnimClass(ANIM_FIRE3, point, delay, Random(1, 3));
            if (Random(0, 99) < 50) {
                point = Scatter_Coord(centre, 64, false);
                delay = Random(0, 7);
                new AnimClass(ANIM_FIRE2, point, delay, Random(1, 3));
            }
        }
        COORDINATE point = Scatter_Coord(centre, 64, false);
        new AnimClass(ANIM_FBALL1, point, Random(0, 3), 1);
    }

    int shake = type.Build_Cost() / SHAKE_COST_STEP;
    if (shake != 0) Shake_Screen(shake);

    Sound_Effect_At(Sound_Effect_By_Name("CRMBLE2"), building->Coord);
    // The owner's player hears of the loss; no other machine's state moves.
    building->Death_Announcement(source);

    if (building->Mission == MISSION_DECONSTRUCTION) {
        // Being sold it goes on the next pass, its frames held where they
        // stand.
        building->CountdownTimer = 0;
        building->FiringStage.Timer = 0;
        building->FiringStage.Rate = 0;
    } else {
        // The building stays in place, destroyed, until this countdown has run; the code above
        // must therefore leave the object usable and not delete it.
        building->CountdownTimer = REMOVAL_DELAY;
    }

    // Crew_Count answers 0 once this flag is set, so forced damage leaves no survivors.
    if (forced) building->IsCrewLost = 1;

    if (building->SpiedByMask != 0) {
        // The mask is cleared before the update, so that this dome no longer counts among the
        // house's spied domes when the houses that share its radar are worked out.
        building->SpiedByMask = 0;
        if (type.ID == BUILDING_DOME) BuildingClass::Update_Radar_Spied(building);
    }

    if (type.ID == BUILDING_GAP && house != nullptr) {
        // The shroud lifts, but where another generator of the house
        // reaches it is laid again.
        Map.Unjam_Area(Cell_Of_Coord(building->Center_Coord()), Rules.GapRadius, house);
        for (int i = 0; i < Buildings.Count(); ++i) {
            BuildingClass* other = Buildings.Active_Ptr(i);
            // The destroyed generator is still in the heap and need not be in limbo yet, so it has
            // to be left out by name or it would lay its own shroud again.
            if (other == nullptr || other == building || other->IsInLimbo || other->House != house) continue;
            if (other->Class->ID != BUILDING_GAP) continue;
            Map.Jam_Area(Cell_Of_Coord(other->Center_Coord()), Rules.GapRadius, house);
        }
    }

    if (type.ID == BUILDING_SYRD || type.ID == BUILDING_SPEN) {
        COORDINATE centre = building->Center_Coord();
        for (int i = 0; i < Vessels.Count(); ++i) {
            VesselClass* ship = Vessels.Active_Ptr(i);
            // Ships of the same house that are repairing themselves near the lost yard stop doing
            // so. The distance is measured between centres, and a ship at exactly 512 is already
            // out of reach.
            if (ship == nullptr || ship->IsInLimbo || ship->House != house || !ship->IsSelfRepairing) continue;
            if (Distance_Between(ship->Center_Coord(), centre) >= SHIPYARD_REACH) continue;
            ship->IsToRepair = 0;
            ship->IsSelfRepairing = 0;
        }
    }

    if (type.ID == BUILDING_BARL || type.ID == BUILDING_BRL3) {
        // The blast goes into the four cells beside the barrel; a side off
        // the map's edge gets none.
        COORDINATE centre = building->Center_Coord();
        CELL cell = Cell_Of_Coord(centre);
        static const int8_t dx[4] = {0, 1, 0, -1};
        static const int8_t dy[4] = {-1, 0, 1, 0};
        for (int side = 0; side < 4; ++side) {
            // Side 0 is the cell above, then right, below and left. The facing given to the blast
            // follows the same turn: side 1 has dx 1 and dy 0 and flies at 1 * 64 = 64, a quarter
            // turn from side 0. The tables and the facing have to keep this common order.
            CELL beside = Offset_Cell(cell, dx[side], dy[side]);
            if (beside < 0 || !Map.Is_Valid_Cell(beside)) continue;
            BulletClass* blast = new BulletClass(BULLET_INVISIBLE, Cell_As_Target(beside), nullptr,
                                                 BARREL_BLAST_STRENGTH, WARHEAD_FIRE, BARREL_BLAST_SPEED);
            // A blast that could not be put on the map is still owned here and is deleted; one
            // that was put down is left to run by itself.
            if (blast != nullptr && !blast->Unlimbo(centre, side * 64)) delete blast;
        }
    }
}

// The attacked building's answer to whoever hit it.
void Reaction(BuildingClass* building, TechnoClass* source)
{
    // The source must not be null; Take_Damage checks that, and that it is still active, before
    // calling.
    const BuildingTypeClass& type = *building->Class;
    HouseClass* house = building->House;
    if (!type.IsHarmlessSource && house != nullptr) house->Base_Attacked_Alert();
    // This is noted before the early returns below, so it also holds for unarmed buildings,
    // anti-aircraft sites and hits from allies.
    building->LastAttackerHouse = int8_t(source->Owner());

    if (type.ID == BUILDING_SAM || type.ID == BUILDING_AGUN) return;
    if (house != nullptr && house->Is_Ally(source)) return;
    if (type.Primary == nullptr) return;
    // A target within reach of the primary weapon is kept; a new attacker replaces it just when it
    // is out of reach or there is none.
    if (building->Target != TARGET_NONE && building->In_Range_Of_Target(building->Target, 0)) return;

    // A building of a human player's house strikes back by itself just when the IsSmartDefense
    // rule is on; computer-owned and ownerless ones always may.
    bool strikes_back = house == nullptr || !house->IsHuman || Rules.IsSmartDefense;
    if (source->What_Am_I() != RTTI_AIRCRAFT && strikes_back) {
        building->Assign_Target(As_Target(source));
        return;
    }
    // It cannot answer: the turret looks about instead.
    if (building->PrimaryFacing.Desired_Facing() == building->PrimaryFacing.Current_Facing()) {
        building->PrimaryFacing.Set_Desired(uint8_t(Random(0, 255)));
    }
}

}  // namespace

// The house's notes are written first, then the base class settles the damage, then the effects
// follow from its result, and the reaction comes last. The notes are thus made even for a hit that
// ends in DAMAGE_NONE, whereas the reaction is not.
ResultType BuildingClass::Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced)
{
    GAME_ASSERT(IsActive);
    if (source == this) return DAMAGE_NONE;

    HouseClass* house = House;
    if (source != nullptr && house != nullptr) {
        house->LastAttackFrame = Frame;
        house->LastAttackType = uint8_t(source->What_Am_I());
        house->LastAttackZone = int8_t(house->Which_Zone(this));
        house->LastAttacker = uint8_t(source->Owner());
        // Hits from an ally are recorded as an attack but do not make that ally the house's Enemy.
        if (!house->Is_Ally(source)) house->Enemy = uint8_t(source->Owner());
        Rally_Defenders(source);
    }

    ResultType result = TechnoClass::Take_Damage(damage, distance, warhead, source, forced);
    // The base class may have ended the object; no member may be touched after that, so the result
    // is returned at once.
    if (!IsActive) return result;

    switch (result) {
        case DAMAGE_HALF:
        case DAMAGE_ONE_LEFT: Damage_Effects(this, result, warhead, source); break;
        case DAMAGE_DESTROYED: Destruction(this, source, forced); break;
        default: break;
    }

    // The source is asked again for IsActive, since the damage and the destruction effects may
    // have removed it in the meantime.
    if (source != nullptr && result != DAMAGE_NONE && source->IsActive) Reaction(this, source);
    return result;
}

// Without a source nothing is spoken, and with one just when the building's house is under the
// player's control.
void BuildingClass::Death_Announcement(const TechnoClass* source) const
{
    GAME_ASSERT(IsActive);
    if (source != nullptr && House.Is_Valid() && House->IsPlayerControl) Speak(VOX_STRUCTURE_DESTROYED);
}

int BuildingClass::Crew_Count() const
{
    GAME_ASSERT(IsActive);
    const BuildingTypeClass& type = *Class;
    if (IsCrewLost || !type.IsCrewed) return 0;
    const InfantryTypeClass* e1 = InfantryTypeClass::Type_By_Index(INFANTRY_E1);
    int unit_cost = e1 != nullptr ? e1->Base_Cost() : 0;
    // Guards the division below against a missing or free infantry type.
    if (unit_cost <= 0) return 0;
    // Doubling the price of a survivor halves the number a captured building yields, before the
    // limits apply.
    if (IsCaptured) unit_cost *= 2;
    // Raw holds the fraction in 256ths, and adding 128 rounds to the nearest. A base cost of 600
    // at one half (raw 128) gives (76800 + 128) >> 8 = 300. With infantry at 100 that makes 3
    // survivors, or 1 if the building was captured. The 64-bit product keeps a high cost from
    // overflowing.
    int64_t worth = (int64_t(type.Base_Cost()) * Rules.SurvivorFraction.Raw() + 128) >> 8;
    int64_t survivors = worth / unit_cost;
    // A crewed building leaves at least one survivor even when its worth is below the price of
    // one, and never more than five.
    return survivors < 1 ? 1 : survivors > 5 ? 5 : int(survivors);
}

int BuildingClass::Crew_Type() const
{
    GAME_ASSERT(IsActive);
    switch (Class->ID) {
        case BUILDING_FACT:
            // The random draw comes last, so it is made just for an uncaptured yard of a human
            // house. Three times in four such a yard falls through to the base class's choice.
            if (!IsCaptured && House.Is_Valid() && House->IsHuman && Random(0, 99) < 25) return INFANTRY_ENGINEER;
            break;
        case BUILDING_SILO: return Random(0, 1) == 0 ? INFANTRY_C1 : INFANTRY_C7;
        case BUILDING_KENNEL: return Random(0, 99) < 50 ? INFANTRY_DOG : INFANTRY_NONE;
        default: break;
    }
    return TechnoClass::Crew_Type();
}

int BuildingClass::Target_Value() const
{
    GAME_ASSERT(IsActive);
    const BuildingTypeClass& type = *Class;
    if (type.IsFake) {
        // Each decoy stands for the real type it is made to look like.
        static const int8_t imitates[][2] = {
            {BUILDING_WEAF, BUILDING_WEAP}, {BUILDING_FACF, BUILDING_FACT}, {BUILDING_SYRF, BUILDING_SYRD},
            {BUILDING_SPEF, BUILDING_SPEN}, {BUILDING_DOMF, BUILDING_DOME},
        };
        for (const auto& pair : imitates) {
            if (type.ID != pair[0]) continue;
            const BuildingTypeClass* real = BuildingTypeClass::Type_By_Index(pair[1]);
            // If the imitated type is not found, the decoy is valued like any other object by the
            // base class.
            if (real != nullptr) return real->ThreatPoints + real->ValuePoints;
        }
    }
    return TechnoClass::Target_Value();
}
