// A building's logic pass: its animation and missions, its power in step
// with its strength, its removal after destruction with the survivors and
// debris it leaves, and its standing duties (the tesla coil's charge,
// repair and the computer's repair and sale, production, a planted charge,
// the turret, the gap generator's shroud and radar jamming).
#include "buildings/building.h"
#include "buildings/buildingpriv.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/weapon.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/target.h"
#include "shell/choose.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "terrain/smudge.h"
#include "units/infantry.h"
#include "units/unit.h"

using namespace building_detail;

namespace {

constexpr int WARHEAD_FIRE = 3;      // "Fire"
constexpr int CHARGE_LAST_STAGE = 9;     // the last stage of the tesla coil's charge
constexpr int CHARGE_RATE = 3;       // frames a stage
constexpr int EXIT_RETRY_DELAY = 45; // frames before a product is offered again
constexpr int JAM_TEST_PERIOD = 15;  // frames between radar jamming tests
constexpr int SMUDGE_CRATER = 0;     // "CR1" .. "CR6"
constexpr int SMUDGE_SCORCH = 6;     // "SC1" .. "SC6"

// Draws from the scenario's own generator, so adding, dropping or reordering a draw changes the
// results of those after it.
int Random(int low, int high) { return CurrentScenario.SyncRandom.Range(low, high); }

}  // namespace

// Several steps can delete the building, so IsActive is tested again after them and nothing may
// touch a member once it is false. The order matters: power is brought in step with strength
// before the destroyed case returns, and the duties run only for a building that still stands.
void BuildingClass::Per_Tick_Logic()
{
    GAME_ASSERT(IsActive);
    Advance_Animation();
    // During the buildup animation a queued mission is not started here.
    if (IsCycleComplete && AnimState != BANIM_BUILDUP && Start_Queued_Mission()) IsCycleComplete = 0;

    TechnoClass::Per_Tick_Logic();
    if (!IsActive) return;

    if (Ammo == 0) Ammo = Class->MaxAmmo;
    // A second chance in the same tick, for a cycle completed or a mission queued since the first
    // test.
    if (IsCycleComplete && Start_Queued_Mission()) IsCycleComplete = 0;
    Enter_Queued_Anim_State();

    if (Strength != LastStrength) {
        // The output is read before and after LastStrength changes, and only the difference goes
        // to the house. If it falls from 200 to 150, the house gets -50. Captured relies on this:
        // it sets LastStrength to 0, and the next tick credits the whole output to the new owner.
        int before = Power_Output();
        LastStrength = Strength;
        if (House.Is_Valid()) House->PowerOutput += Power_Output() - before;
    }

    if (Strength == 0) {
        // At strength 0 the building stays until the countdown ends, doing none of its duties. The
        // same timer also runs for a planted charge.
        if (CountdownTimer.Expired()) {
            // Copied first, for use after the building is off the map. Limbo comes before the
            // remains so that the building no longer stands on the cells where survivors and
            // debris are put, and the delete comes last because Leave_Remains still reads members.
            TARGET source = SaboteurTarget;
            Limbo();
            Leave_Remains(source);
            delete this;
        }
        return;
    }

    Charge_Logic();
    Repair_Logic();
    Production_Logic();
    if (!IsActive) return;

    // The charge deals damage equal to the strength left, credited to whoever planted it. If the
    // building is still active afterwards, it is only redrawn.
    if (IsDemolitionPending && CountdownTimer.Expired()) {
        int damage = Strength;
        Take_Damage(damage, 0, WARHEAD_FIRE, As_Techno(SaboteurTarget), true);
        if (!IsActive) return;
        Mark_On_Map(MARK_REDRAW);
    }

    Turret_Logic();

    const BuildingTypeClass& type = *Class;
    HouseClass* house = House;
    if (type.ID == BUILDING_GAP && house != nullptr) {
        bool powered = house->Power_Fraction() >= FixedClass(1, 1);
        CELL cell = Cell_Of_Coord(Center_Coord());
        // IsJamming remembers whether the shroud is up, so the map is changed only when power
        // crosses the full mark and not on every tick.
        if (!IsJamming && powered) {
            Map.Jam_Area(cell, Rules.GapRadius, house);
            IsJamming = 1;
        } else if (IsJamming && !powered) {
            IsJamming = 0;
            Map.Unjam_Area(cell, Rules.GapRadius, house);
        }
    }

    if ((type.ID == BUILDING_DOME || type.ID == BUILDING_SAM) && Frame % JAM_TEST_PERIOD == 0) {
        // The flag is worked out from nothing at each test, so it ends by itself once the jammer
        // leaves or is destroyed. Between tests the old answer stands for up to 15 frames.
        IsJammed = 0;
        COORDINATE centre = Center_Coord();
        for (int i = 0; i < Units.Count(); ++i) {
            const UnitClass* unit = Units.Active_Ptr(i);
            if (unit == nullptr || unit->IsInLimbo) continue;
            // Without a house there are no allies, and any jammer in reach counts.
            if (house != nullptr && house->Is_Ally(unit)) continue;
            if (!unit->Class->IsJammer) continue;
            if (Distance_Between(unit->Target_Coord(), centre) <= Rules.RadarJamRadius) {
                IsJammed = 1;
                break;
            }
        }
    }
}

void BuildingClass::Leave_Remains(TARGET source)
{
    GAME_ASSERT(IsActive);
    HouseClass* house = House;
    const BuildingTypeClass& type = *Class;
    // The upper end of a draw in which only the value 1 yields a survivor. That is 1 in 2 with a
    // saboteur and 1 in 3 without; a captured building adds 6, making it 1 in 8 or 1 in 9.
    int odds = SaboteurTarget != TARGET_NONE ? 1 : 2;
    if (IsCaptured) odds += 6;
    // A limit for the whole building. Each cell of the foundation yields one survivor at most, so
    // a small building may leave fewer than this.
    int survivors = Crew_Count();
    CELL origin = Cell_Of_Coord(Coord);
    const int16_t* list = Occupy_List();

    for (int i = 0; list != nullptr && list[i] != REFRESH_EOL; ++i) {
        // A cell of the foundation off the map's edge leaves nothing.
        CELL cell = Cell_Plus_Offset(origin, list[i]);
        if (cell < 0 || !Map.Is_Valid_Cell(cell)) continue;
        COORDINATE centre = Cell_Center_Coord(cell);

        if (house != nullptr && !house->IsDefeated && survivors > 0 && Random(0, odds) == 1) {
            int infantry_type = Crew_Type();
            InfantryClass* survivor =
                infantry_type >= 0 ? new InfantryClass(infantry_type, house->Type_Number()) : nullptr;
            if (survivor != nullptr) {
                const InfantryTypeClass* kind = InfantryTypeClass::Type_By_Index(infantry_type);
                if (type.Buildup_Data() != nullptr && kind != nullptr && kind->IsCivilian) {
                    survivor->Set_Crew_Survivor(true);
                }
                // The raised depth marks scenario set-up while the survivor is placed. It must be
                // lowered again on both outcomes, since Begin_Operation and Revealed_To behave
                // differently while it is not 0.
                ++ScenarioInitDepth;
                bool placed = survivor->Unlimbo(centre, 0);
                --ScenarioInitDepth;
                if (!placed) {
                    delete survivor;
                } else {
                    // Counted only once placed, so a failed attempt leaves the chance to a later
                    // cell.
                    --survivors;
                    survivor->Strength = int16_t(Random(5, int(survivor->Class->MaxStrength)));
                    survivor->Scatter(0, true);
                    // The source may no longer exist, in which case the survivor falls back to the
                    // orders below.
                    ObjectClass* attacker = source != TARGET_NONE ? As_Object(source) : nullptr;
                    if (attacker != nullptr && !house->Is_Ally(attacker)) {
                        survivor->Assign_Mission(MISSION_ATTACK);
                        survivor->Assign_Target(source);
                    } else {
                        // Without an enemy to go for, a human's survivor waits for orders and a
                        // computer's goes hunting.
                        survivor->Assign_Mission(house->IsHuman ? MISSION_GUARD : MISSION_HUNT);
                    }
                }
            }
        }

        if (Map[cell].Is_Clear_To_Place()) {
            // Three of the six values, so half of the clear cells smoke.
            if (Random(0, 5) <= 2) {
                int loops = Random(1, 2);
                int delay = Random(0, 5);
                COORDINATE point = Scatter_Coord(centre, 80, false);
                new AnimClass(ANIM_SMOKE_M, point, delay, loops);
            }
            // A quarter of the clear cells get a scorch mark at the centre, numbers 6 to 11. The
            // others get a crater, numbers 0 to 5, shifted by up to 128.
            if (Random(0, 99) < 25) {
                new SmudgeClass(SMUDGE_SCORCH + Random(0, 5), centre, -1);
            } else {
                COORDINATE point = Scatter_Coord(centre, 128, false);
                new SmudgeClass(SMUDGE_CRATER + Random(0, 5), point, -1);
            }
        }
    }
}

// Moves between empty, charging and charged. Charging needs both a target and full power, and
// losing either throws away whatever has been built up, even a full charge. Can_Fire answers busy
// until IsCharged is set.
void BuildingClass::Charge_Logic()
{
    GAME_ASSERT(IsActive);
    const WeaponTypeClass* weapon = Class->Primary;
    if (weapon == nullptr || !weapon->IsCharged || AnimState == BANIM_BUILDUP) return;

    bool powered = House.Is_Valid() && House->Power_Fraction() >= FixedClass(1, 1);
    if (Target != TARGET_NONE && powered) {
        // A charge once full is held until the shot.
        if (IsCharged) return;
        if (IsCharging) {
            Mark_On_Map(MARK_REDRAW);
            // From stage 0 to stage 9 at three frames a stage takes about 27 frames. Clearing
            // timer and rate then holds the last stage on show.
            if (FiringStage.Step >= CHARGE_LAST_STAGE) {
                IsCharged = 1;
                IsCharging = 0;
                FiringStage.Timer = 0;
                FiringStage.Rate = 0;
            }
        } else if (ArmTimer.Expired()) {
            IsCharging = 1;
            FiringStage.Step = 0;
            FiringStage.Timer = CHARGE_RATE;
            FiringStage.Rate = CHARGE_RATE;
            Sound_Effect_At(Sound_Effect_By_Name("TSLACHG2"), Coord);
        }
        return;
    }
    // Tested so that an idle coil is not redrawn on every tick.
    if (IsCharging || IsCharged) {
        Mark_On_Map(MARK_REDRAW);
        IsCharging = 0;
        IsCharged = 0;
        FiringStage.Step = 0;
        FiringStage.Timer = 0;
        FiringStage.Rate = 0;
    }
}

void BuildingClass::Repair_Logic()
{
    GAME_ASSERT(IsActive);
    HouseClass* house = House;
    if (house == nullptr) return;
    bool busy = Mission == MISSION_CONSTRUCTION || Mission == MISSION_DECONSTRUCTION;

    // For houses clever enough, which start repairs by themselves while they have money and may
    // sell when they have not.
    if (house->IQ >= Rules.IQRepairSell && !busy && Can_Repair()) {
        if (house->Available_Money() >= Rules.RefineryCredits) {
            // The house's own flag keeps a second building from starting while one repair is
            // already noted there.
            if (!house->IsRepairing && !IsRepairing) {
                house->IsRepairing = 1;
                Repair(1);
                if (!house->IsHuman) {
                    int delay = Frames_Of_Minutes(house->RepairDelay);
                    // A random wait of one to two times the house's delay.
                    house->RepairTimer = uint32_t(Random(delay, delay * 2));
                }
            }
        } else if (IsAutoSellable && IsProvoked && house->Settings.TechLevel > 2 && Random(0, 50) < BuildLevel &&
                   !Trigger.Is_Valid() && Health_Ratio() < Rules.ConditionRed) {
            // Only a provoked, badly damaged building without a trigger gets here, and by chance.
            // The draw is 0 to 50 and must be below BuildLevel, so level 10 sells in 10 of 51
            // tries. It is drawn anew on each pass while the other conditions hold.
            Sell_Back(1);
        }
    }

    if (!IsRepairing) return;
    // A period that rounds to nothing repairs every frame.
    int period = Frames_Of_Minutes(Rules.RepairRate);
    if (period < 1) period = 1;
    // Counted on the global frame and not from the start of the repair, so the first step may come
    // sooner than a full period.
    if (uint32_t(Frame) % uint32_t(period) != 0) return;
    IsWrenchVisible = !IsWrenchVisible;
    Mark_On_Map(MARK_REDRAW);
    int cost = Class->Repair_Price();
    int amount = Class->Repair_Amount();
    // A house that cannot pay the whole step ends the repair and pays nothing. Having exactly the
    // cost is enough.
    if (house->Available_Money() < cost) {
        IsRepairing = 0;
        return;
    }
    house->Spend_Money(cost);
    int strength = Strength + amount;
    // Added up as int and capped before it is narrowed to 16 bits. Reaching full strength ends the
    // repair. The power gained follows on the next tick, when Per_Tick_Logic sees the new
    // strength.
    if (strength >= int(Class->MaxStrength)) {
        strength = Class->MaxStrength;
        IsRepairing = 0;
    }
    Strength = int16_t(strength);
}

void BuildingClass::Production_Logic()
{
    GAME_ASSERT(IsActive);
    HouseClass* house = House;
    if (house == nullptr) return;

    // Finished goods are delivered before the tests further down, so a house that has stopped
    // producing still gets them.
    if (Factory.Is_Valid() && Factory->Has_Completed() && ExitTimer.Expired()) {
        FactoryClass* factory = Factory;
        TechnoClass* product = factory->Get_Object();
        // A wall leaves as an overlay and its object is gone: what it was is
        // read before it leaves.
        RTTIType kind = product != nullptr ? product->What_Am_I() : RTTI_NONE;
        int product_type = product != nullptr ? product->Techno_Type_Class().ID : -1;
        switch (Exit_Object(product)) {
            case EXIT_REFUSED:
                factory->Abandon();
                delete factory;
                Factory = nullptr;
                break;
            // The factory keeps the product, and it is offered again after the delay.
            case EXIT_RETRY: ExitTimer = EXIT_RETRY_DELAY; break;
            case EXIT_DONE:
                switch (kind) {
                    case RTTI_BUILDING: house->LastBuiltBuilding = int8_t(product_type); break;
                    case RTTI_INFANTRY: house->LastBuiltInfantry = int8_t(product_type); break;
                    case RTTI_UNIT: house->LastBuiltUnit = int8_t(product_type); break;
                    case RTTI_AIRCRAFT: house->LastBuiltAircraft = int8_t(product_type); break;
                    default: break;
                }
                // A vessel is neither recorded as last built nor counted here.
                if (kind != RTTI_VESSEL && kind != RTTI_NONE) house->HasBuiltSomething = 1;
                factory->Completed();
                delete factory;
                Factory = nullptr;
                break;
            default: break;
        }
    }

    const BuildingTypeClass& type = *Class;
    bool busy = Mission == MISSION_CONSTRUCTION || Mission == MISSION_DECONSTRUCTION;
    if (!house->IsProducing || busy || type.ProductKind == RTTI_NONE) return;
    if (Factory.Is_Valid()) {
        // A stopped factory is given up, but not while ExitTimer runs, which protects a finished
        // product waiting for its next try at the exit.
        if (ExitTimer.Expired() && !Factory->Is_Running()) {
            FactoryClass* factory = Factory;
            factory->Abandon();
            delete factory;
            Factory = nullptr;
        }
        return;
    }
    if (house->Available_Money() <= 10) return;
    int choice = house->Chosen_Build_Type(type.ProductKind, type.ID == BUILDING_KENNEL);
    if (choice < 0) return;
    const TechnoTypeClass* product = As_TechnoType(Build_Target(type.ProductKind, uint32_t(choice)));
    FactoryClass* factory = new FactoryClass;
    if (factory == nullptr) return;
    // The building takes on the factory only after it has accepted the product, so Factory does
    // not point at an empty one.
    if (product == nullptr || !factory->Set(product, house)) {
        delete factory;
        return;
    }
    Factory = factory;
    // The choice is cleared only now, so a failed set-up above leaves it standing for another try.
    house->Clear_Chosen_Build_Type(factory->Get_Object());
    factory->Start();
}

void BuildingClass::Turret_Logic()
{
    GAME_ASSERT(IsActive);
    if (!Class->HasTurret) return;
    if (Mission == MISSION_CONSTRUCTION || Mission == MISSION_DECONSTRUCTION) return;
    if (PrimaryFacing.Current_Facing() == PrimaryFacing.Desired_Facing()) return;
    // Redraws only when the turn reports a change.
    if (PrimaryFacing.Turn_Toward(Class->ROT)) Mark_On_Map(MARK_REDRAW);
}
