// The special weapons of a house at work: granted and taken away by the
// buildings the house has, charged and held while power is short, fired at a
// cell by the player's order (a command event, so every machine of a game
// fires on the same frame) or by the computer player.
//
// Everything here runs on every machine of a multiplayer game alike: only
// what is drawn and spoken asks for the local player's house, and random
// numbers come from the scenario's synchronised generator only.
#include <cstdint>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/bullet.h"
#include "effects/vortex.h"
#include "houses/house.h"
#include "houses/reinf.h"
#include "houses/teamtype.h"
#include "model/coord.h"
#include "model/drive.h"
#include "model/logic.h"
#include "model/target.h"
#include "model/techno.h"
#include "net/session.h"
#include "shell/gameassert.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

// The buildings that grant the weapons.
constexpr int TECH_CENTER = 0;      // the GPS satellite
constexpr int IRON_CURTAIN = 1;     // the Iron Curtain
constexpr int CHRONOSPHERE = 3;     // the Chronosphere
constexpr int SUB_PEN = 28;         // the sonar pulse, while spied on
constexpr int MISSILE_SILO = 29;    // the nuke

constexpr int SIDE_USSR = 2;

// Frames a submarine the sonar pulse forced up waits before it may dive.
constexpr uint32_t SONAR_DIVE_DELAY = 225;

// What the planes of the weapons drop.
constexpr int8_t DROP_NONE = -1;
constexpr int8_t DROP_SABOTEUR = 5;

// The paratroopers' team type and the waypoint it drops at.
constexpr const char* PARATROOP_TEAM = "@PINF";
constexpr int PARATROOP_WAYPOINT = 100;

// The one-time nuke falls from 15 rows north of its target.
constexpr int NUKE_DROP_ROWS = 15;
constexpr int NUKE_STRENGTH = 200;
constexpr int NUKE_WARHEAD = 7;
constexpr int NUKE_SPEED = 100;

// The teleport: infantry does not survive it; a vehicle returns after a
// while; the screen flashes.
constexpr int TELEPORT_INFANTRY_DAMAGE = 500;
constexpr int TELEPORT_INFANTRY_WARHEAD = 3;
constexpr uint32_t TELEPORT_RETURN_FRAMES = 2700;
constexpr uint32_t TELEPORT_FLASH_FRAMES = 90;
// The chances in 100 that a teleport brings a time quake, and the vortex.
constexpr int TELEPORT_QUAKE_CHANCE = 20;
constexpr int TELEPORT_VORTEX_CHANCE = 20;

// Where an object stands within the cell a weapon is aimed at: its centre,
// the same on every machine.
constexpr int CELL_CENTRE_PIXEL = 12;

bool Is_Map_Cell(int cell) { return cell >= 0 && cell < MAP_CELL_TOTAL; }

void Redraw_Special_Strip(const HouseClass* house)
{
    if (house == PlayerPtr) Map.Column[SidebarClass::Which_Column(RTTI_SPECIAL)].Flag_To_Redraw();
}

TechnoClass* Techno_At_Centre(int cell)
{
    return Map[CELL(cell)].Techno_At_Point(CELL_CENTRE_PIXEL, CELL_CENTRE_PIXEL);
}

}  // namespace

void HouseClass::Special_Weapons_AI()
{
    GAME_ASSERT(IsActive);
    const bool announce = this == PlayerPtr;
    const bool allowed = IsHuman || IQ >= Rules.IQSuperWeapons;
    const bool power_short = Power_Fraction() < FixedClass(1, 1);
    const bool multiplayer = Session.Type != GAME_NORMAL;
    auto active = [&](int type) { return (BuildingTypesActive >> type) & 1u; };
    auto grant = [&](SpecialWeaponType weapon, bool suspended) {
        SpecialWeapons[weapon].Enable(false, announce, suspended);
        if (this == PlayerPtr) {
            Map.Add(RTTI_SPECIAL, weapon);
            Redraw_Special_Strip(this);
        }
    };
    auto take_away = [&](SpecialWeaponType weapon) {
        if (!SpecialWeapons[weapon].Remove()) return;
        Redraw_Special_Strip(this);
        IsSidebarDirty = 1;
    };

    for (int type = 0; type < SPC_COUNT; ++type) {
        SpecialWeaponClass& weapon = SpecialWeapons[type];
        if (!weapon.Is_Present()) continue;
        if (weapon.AI(announce)) Redraw_Special_Strip(this);
        // Suspend itself leaves ready and one-time weapons alone.
        if (weapon.IsPowered) weapon.Suspend(power_short);
    }

    SpecialWeaponClass& gps = SpecialWeapons[SPC_GPS];
    if (gps.Is_Present()) {
        if (!active(TECH_CENTER) || IsGPSActive) {
            take_away(SPC_GPS);
        } else if (gps.Is_Ready()) {
            gps.Discharged(announce);
            take_away(SPC_GPS);
            IsSidebarDirty = 1;
            // The tech centre's missile mission sends the satellite up; its
            // arrival turns the house's radar to full.
            if (BuildingClass* centre = Find_Building(TECH_CENTER)) {
                centre->IsSatelliteLaunched = 1;
                centre->Assign_Mission(MISSION_MISSILE);
            }
        }
    } else if (active(TECH_CENTER) && !IsGPSActive && allowed) {
        bool unlaunched = false;
        for (int i = 0; i < Buildings.Count() && !unlaunched; ++i) {
            const BuildingClass* building = Buildings.Active_Ptr(i);
            unlaunched = building->IsActive && building->House.Is_Valid() && &*building->House == this &&
                         building->Class.Is_Valid() && building->Class->ID == TECH_CENTER &&
                         !building->IsSatelliteLaunched;
        }
        if (unlaunched) grant(SPC_GPS, power_short);
    }

    if (SpecialWeapons[SPC_CHRONO].Is_Present()) {
        if (!active(CHRONOSPHERE)) take_away(SPC_CHRONO);
    } else if (active(CHRONOSPHERE) && allowed) {
        const BuildingTypeClass* type = BuildingTypeClass::Type_By_Index(CHRONOSPHERE);
        if (type != nullptr && Settings.TechLevel >= type->TechLevel) grant(SPC_CHRONO, power_short);
    }

    // In a campaign the Soviet side has the Iron Curtain and the others the
    // nuke; a multiplayer game gives both to everyone.
    if (SpecialWeapons[SPC_IRON_CURTAIN].Is_Present()) {
        if (!active(IRON_CURTAIN)) take_away(SPC_IRON_CURTAIN);
    } else if (active(IRON_CURTAIN) && (ActLike == SIDE_USSR || multiplayer) && allowed) {
        grant(SPC_IRON_CURTAIN, power_short);
    }

    // The sonar pulse lasts while a spy of the house has been inside a
    // submarine pen of another house (the infiltration grants it).
    if (SpecialWeapons[SPC_SONAR].Is_Present()) {
        bool spied = false;
        for (int i = 0; i < Buildings.Count() && !spied; ++i) {
            const BuildingClass* building = Buildings.Active_Ptr(i);
            spied = building->IsActive && building->Class.Is_Valid() && building->Class->ID == SUB_PEN &&
                    building->House.Is_Valid() && &*building->House != this &&
                    ((building->SpiedByMask >> Class.ID) & 1u) != 0;
        }
        if (!spied) take_away(SPC_SONAR);
    }

    if (SpecialWeapons[SPC_NUKE].Is_Present()) {
        if (!active(MISSILE_SILO)) take_away(SPC_NUKE);
    } else if (active(MISSILE_SILO) && (ActLike != SIDE_USSR || multiplayer) && allowed) {
        grant(SPC_NUKE, power_short);
    }

    SpecialWeaponClass& spy = SpecialWeapons[SPC_SPY_PLANE];
    if (spy.Is_Present()) {
        if (!active(BUILDING_AFLD)) {
            take_away(SPC_SPY_PLANE);
        } else {
            if (!spy.Is_Ready()) Redraw_Special_Strip(this);
            if (spy.Is_Ready() && !IsHuman) Special_Weapon_AI(SPC_SPY_PLANE);
        }
    } else if (active(BUILDING_AFLD) && !CurrentScenario.IsNoSpyPlane && Settings.TechLevel >= Rules.SpyPlaneTech) {
        grant(SPC_SPY_PLANE, false);
    }

    // Parachute bombs come from triggers and crates only.
    if (SpecialWeapons[SPC_PARABOMB].Is_Present() && SpecialWeapons[SPC_PARABOMB].Is_Ready() && !IsHuman) {
        Special_Weapon_AI(SPC_PARABOMB);
    }

    SpecialWeaponClass& para = SpecialWeapons[SPC_PARATROOPERS];
    if (para.Is_Present()) {
        if (!active(BUILDING_AFLD)) {
            take_away(SPC_PARATROOPERS);
        } else if (para.Is_Ready() && !IsHuman) {
            Special_Weapon_AI(SPC_PARATROOPERS);
        }
    } else if (active(BUILDING_AFLD) && Settings.TechLevel >= Rules.ParaTech) {
        grant(SPC_PARATROOPERS, false);
    }
}

void HouseClass::Special_Weapon_AI(SpecialWeaponType weapon)
{
    GAME_ASSERT(IsActive);
    // The most valuable building of a house that is not an ally; the first
    // found of equal value.
    const BuildingClass* best = nullptr;
    int best_value = 0;
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* building = Buildings.Active_Ptr(i);
        if (!building->IsActive || building->IsInLimbo || building->Strength <= 0 || Is_Ally(building)) continue;
        int value = building->Target_Value();
        if (best == nullptr || value > best_value) {
            best = building;
            best_value = value;
        }
    }
    if (best != nullptr) Place_Special_Blast(weapon, Cell_Of_Coord(best->Center_Coord()));
}

bool HouseClass::Place_Special_Blast(int weapon, int cell)
{
    GAME_ASSERT(IsActive);
    const bool announce = this == PlayerPtr;
    // What every weapon that went off has in common: the player's aiming
    // ends and the weapon is used up.
    auto fired = [&](SpecialWeaponType type) {
        if (this == PlayerPtr) Map.SpecialTargetMode = SPC_NONE;
        SpecialWeapons[type].Discharged(announce);
        IsSidebarDirty = 1;
    };

    if (weapon == SPC_SONAR) {
        // The sonar pulse needs no target: every submarine surfaces.
        SpecialWeaponClass& sonar = SpecialWeapons[SPC_SONAR];
        if (!sonar.Is_Present() || !sonar.Is_Ready()) return true;
        sonar.Discharged(announce);
        for (int i = 0; i < Vessels.Count(); ++i) {
            VesselClass* ship = Vessels.Active_Ptr(i);
            if (ship->IsActive && ship->Class.Is_Valid() && ship->Class->ID == VESSEL_SS) {
                // Forced up, a submarine may not dive again for a while.
                ship->DiveTimer = SONAR_DIVE_DELAY;
                ship->Start_Uncloak();
            }
        }
        HasPulsedSonar = 1;
        // Only the player's own screen shows it: the ring over the radar and
        // the weapon's icon drawn again.
        if (this == PlayerPtr) {
            Map.Start_Pulse();
            Redraw_Special_Strip(this);
            Map.Mark_For_Redraw(false);
        }
        IsSidebarDirty = 1;
        return true;
    }

    // Every other weapon is aimed at a cell of the map.
    if (!Is_Map_Cell(cell)) return true;
    const TARGET at = Cell_As_Target(CELL(cell));
    const COORDINATE centre = Cell_Center_Coord(CELL(cell));

    switch (weapon) {
        case SPC_NUKE: {
            SpecialWeaponClass& nuke = SpecialWeapons[SPC_NUKE];
            if (!nuke.Is_Ready()) break;
            if (!nuke.Is_One_Time()) {
                // The silo's missile mission launches at the target; a silo
                // lost meanwhile still uses up the charge.
                NukeTarget = int16_t(cell);
                if (BuildingClass* silo = Find_Building(MISSILE_SILO)) {
                    silo->Assign_Mission(MISSION_MISSILE);
                    silo->Start_Queued_Mission();
                }
            } else {
                // A one-time nuke needs no silo: it falls from the sky.
                int row = (cell >> 7) - NUKE_DROP_ROWS;
                if (row < 1) row = 1;
                COORDINATE from = Cell_Center_Coord(CELL((cell & 127) + MAP_CELL_W * row));
                BulletClass* bullet = new BulletClass(BULLET_NUKE_DOWN, at, nullptr, NUKE_STRENGTH, NUKE_WARHEAD, NUKE_SPEED);
                if (bullet != nullptr) {
                    // No firer: the house is credited with the blast's kills.
                    bullet->FiringHouse = uint8_t(Type_Number());
                    if (!bullet->Unlimbo(from, 128)) delete bullet;
                }
                Redraw_Special_Strip(this);
            }
            fired(SPC_NUKE);
            break;
        }

        case SPC_CHRONO: {
            // The first step picks what is to be teleported; nothing is used
            // up until the destination is given.
            if (!SpecialWeapons[SPC_CHRONO].Is_Ready()) break;
            TechnoClass* techno = Techno_At_Centre(cell);
            if (techno == nullptr) break;
            RTTIType kind = techno->What_Am_I();
            if (kind != RTTI_UNIT && kind != RTTI_INFANTRY && kind != RTTI_VESSEL) break;
            ChronoObject = As_Target(techno);
            if (this == PlayerPtr) Map.SpecialTargetMode = SPC_CHRONO2;
            break;
        }

        case SPC_CHRONO2: {
            // Only an object a ready Chronosphere of this house picked is
            // sent: a destination alone (from any peer) does nothing.
            if (!SpecialWeapons[SPC_CHRONO].Is_Ready() || ChronoObject == TARGET_NONE) break;
            TechnoClass* techno = As_Techno(ChronoObject);
            if (techno != nullptr && !techno->IsActive) techno = nullptr;
            // Off the map for now (inside a transport): the pick waits.
            if (techno != nullptr && techno->IsInLimbo) break;
            if (techno != nullptr) {
                RTTIType kind = techno->What_Am_I();
                if (kind == RTTI_INFANTRY) {
                    techno->Mark_On_Map(MARK_LIFT);
                    techno->Coord = centre;
                    techno->Mark_On_Map(MARK_PLACE);
                    int damage = TELEPORT_INFANTRY_DAMAGE;
                    techno->Take_Damage(damage, 0, TELEPORT_INFANTRY_WARHEAD, nullptr, false);
                } else if (kind == RTTI_UNIT || kind == RTTI_VESSEL) {
                    // A destination it cannot enter keeps the weapon ready and
                    // the object picked.
                    if (techno->Can_Enter_Cell(CELL(cell)) != MOVE_OK) break;
                    int type = techno->Techno_Type_Class().ID;
                    int owner = techno->Owner();
                    DriveClass* copy = nullptr;
                    if (kind == RTTI_UNIT) {
                        copy = new UnitClass(type, owner);
                    } else {
                        copy = new VesselClass(type, owner);
                    }
                    // No room for the copy, or no place for it: nothing
                    // happens, as for a cell it cannot enter.
                    if (copy == nullptr) break;
                    if (!copy->Unlimbo(centre, techno->PrimaryFacing.Current_Facing())) {
                        delete copy;
                        break;
                    }
                    copy->Strength = techno->Strength;
                    copy->TeleportOrigin = techno->Coord;
                    copy->IsTeleported = 1;
                    copy->TeleportTimer = TELEPORT_RETURN_FRAMES;
                    copy->Mark_On_Map(MARK_REDRAW);
                    CurrentScenario.IsFadingOut = 1;
                    CurrentScenario.IsFadingIn = 0;
                    CurrentScenario.FadeTimer = TELEPORT_FLASH_FRAMES;
                    delete techno;
                }
            }
            ChronoObject = TARGET_NONE;
            fired(SPC_CHRONO);
            // The jump may shake the world or tear it open.
            if (!PendingQuake && CurrentScenario.SyncRandom.Range(0, 99) < TELEPORT_QUAKE_CHANCE) PendingQuake = 1;
            if (!Vortex.Is_Active() && CurrentScenario.SyncRandom.Range(0, 99) < TELEPORT_VORTEX_CHANCE) {
                Vortex.Appear(centre);
            }
            break;
        }

        case SPC_PARABOMB: {
            if (!SpecialWeapons[SPC_PARABOMB].Is_Ready()) break;
            int count = Session.Type == GAME_NORMAL ? Settings.TechLevel / 3 : Session.UnitCount / 5;
            if (count < 1) count = 1;
            if (count > 3) count = 3;
            Deliver_Aircraft(this, AIRCRAFT_BADGER, count, MISSION_HUNT, at, TARGET_NONE, DROP_NONE);
            fired(SPC_PARABOMB);
            break;
        }

        case SPC_PARATROOPERS: {
            if (!SpecialWeapons[SPC_PARATROOPERS].Is_Ready()) break;
            TeamTypeClass* team = TeamTypeClass::By_Name(PARATROOP_TEAM);
            if (team == nullptr) {
                team = new TeamTypeClass(PARATROOP_TEAM);
                // No room for the team type: the weapon stays ready.
                if (team == nullptr) break;
                const AircraftTypeClass* plane = AircraftTypeClass::Type_By_Index(AIRCRAFT_BADGER);
                team->StartWaypoint = PARATROOP_WAYPOINT;
                team->StepCount = 1;
                team->Steps[0] = {TMISSION_ATTACK_WAYPOINT, PARATROOP_WAYPOINT};
                team->IsPrebuild = 0;
                team->IsAutoReinforce = 0;
                team->ClassCount = 2;
                team->Members[0].Class = InfantryTypeClass::Type_By_Index(INFANTRY_E1);
                team->Members[0].Count = plane != nullptr ? plane->Passenger_Capacity() : 0;
                team->Members[1].Class = plane;
                team->Members[1].Count = 1;
            }
            team->House = int8_t(Class.ID);
            CurrentScenario.Waypoints[PARATROOP_WAYPOINT] = CELL(cell);
            Deliver_Reinforcements(team);
            fired(SPC_PARATROOPERS);
            break;
        }

        case SPC_SABOTEUR:
            if (!SpecialWeapons[SPC_SABOTEUR].Is_Ready()) break;
            Deliver_Aircraft(this, AIRCRAFT_BADGER, 1, MISSION_HUNT, at, TARGET_NONE, DROP_SABOTEUR);
            fired(SPC_SABOTEUR);
            break;

        case SPC_SPY_PLANE:
            if (!SpecialWeapons[SPC_SPY_PLANE].Is_Ready()) break;
            Deliver_Aircraft(this, AIRCRAFT_U2, 1, MISSION_HUNT, at, at, DROP_NONE);
            fired(SPC_SPY_PLANE);
            break;

        case SPC_IRON_CURTAIN: {
            if (!SpecialWeapons[SPC_IRON_CURTAIN].Is_Ready()) break;
            TechnoClass* techno = Techno_At_Centre(cell);
            // Nothing there, or a soldier: nothing is used up.
            if (techno == nullptr || techno->What_Am_I() == RTTI_INFANTRY) {
                IsSidebarDirty = 1;
                break;
            }
            techno->InvulnerabilityTimer = uint32_t(Recharge_Frames(Rules.IronCurtainDuration));
            techno->Mark_On_Map(MARK_REDRAW);
            fired(SPC_IRON_CURTAIN);
            break;
        }

        default:
            // The GPS satellite goes up by itself.
            break;
    }
    return true;
}
