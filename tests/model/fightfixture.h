// A map of cells for the combat tests: the combat world of two houses on a
// 128 x 128 map whose playfield leaves a border of one cell, a game in
// progress, and the weapons armed by hand: the player's rifles and cannons,
// and recording stand-ins that keep every hit they take.
#pragma once

#include <vector>

#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/weapon.h"
#include "model/combatfixture.h"
#include "model/logic.h"
#include "net/session.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/select.h"

// A stand-in that stands in the cells and keeps the hits it is given.
class HitRecorderClass;
extern TypedHeapClass<HitRecorderClass> HitRecorders;

struct RecordedHit {
    int Damage;
    int Distance;
    int Warhead;
};

class HitRecorderTypeClass : public ObjectTypeClass {
public:
    HitRecorderTypeClass() : ObjectTypeClass(RTTI_TERRAINTYPE, 1, 0, "RECORDER", false, true, false, false, false, true)
    {
        MaxStrength = 1000;
    }
};

inline HitRecorderTypeClass HitRecorderType;

class HitRecorderClass : public ObjectClass {
public:
    HitRecorderClass() : ObjectClass(RTTI_TERRAIN, HitRecorders.ID(this)) { Strength = 1000; }
    static void* operator new(std::size_t) noexcept { return HitRecorders.Alloc(); }
    static void operator delete(void* pointer)
    {
        if (pointer != nullptr) HitRecorders.Free(static_cast<HitRecorderClass*>(pointer));
    }
    const ObjectTypeClass& Type_Class() const override { return HitRecorderType; }
    ResultType Take_Damage(int& damage, int distance, int warhead, TechnoClass*, bool) override
    {
        Hits.push_back({damage, distance, warhead});
        return DAMAGE_NONE;
    }
    std::vector<RecordedHit> Hits;
};

inline TypedHeapClass<HitRecorderClass> HitRecorders;

class FightWorld : public CombatWorld {
public:
    FightWorld()
    {
        HitRecorders.Set_Capacity(64);
        Map.Alloc_Cells();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        GameRunning = true;
        EditorMode = false;
        ScenarioInitDepth = 0;
        SavedSession = Session.Type;
        Session.Type = GAME_NORMAL;
        CurrentScenario.SyncRandom.Seed = 12345;
        Rules.MinDamage = 1;
        Rules.MaxDamage = 1000;

        // Warhead 0 (small arms): full against no armour, a third against
        // heavy; warhead 1 (high explosive): full against everything.
        Small = WarheadTypeClass::Type_By_Index(0);
        Small->Spread = 1;
        Small->Verses[3] = FixedClass::From_Raw(85);
        Blast = WarheadTypeClass::Type_By_Index(1);
        Blast->Spread = 2;
        Cannon = BulletTypeClass::Type_By_Index(1);
        Cannon->ROT = 0;
        Cannon->IsAntiGround = 1;
        Cannon->IsAntiAir = 0;
        // An invisible shot at speed 255 strikes its aim on its first frame.
        Cannon->IsInviso = 1;

        Rifle = Arm(0, 15, 3 * 256, 20, Small);
        Gun = Arm(1, 40, 5 * 256, 50, Blast);
    }
    ~FightWorld()
    {
        Unselect_All();
        for (int position = HitRecorders.Count() - 1; position >= 0; --position) {
            HitRecorderClass* object = HitRecorders.Active_Ptr(position);
            if (!object->IsInLimbo) object->Limbo();
            delete object;
        }
        HitRecorders.Clear();
        for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
        Logic.Clear();
        GameRunning = false;
        // The end of the game the houses asked for is not the next test's.
        PlayerWins = PlayerLoses = PlayerRestarts = false;
        Session.Type = SavedSession;
        Map.Free_Cells();
    }

    // A weapon of the rules made ready by hand.
    WeaponTypeClass* Arm(int number, int damage, int range, int rof, WarheadTypeClass* warhead)
    {
        WeaponTypeClass* weapon = WeaponTypeClass::Type_By_Index(number);
        weapon->Damage = damage;
        weapon->Range = int16_t(range);
        weapon->ROF = rof;
        weapon->Warhead = warhead;
        weapon->Projectile = Cannon;
        weapon->Speed = 255;
        weapon->Anim = -1;
        weapon->Report = -1;
        weapon->IsCharged = 0;
        weapon->IsSuppressing = 0;
        return weapon;
    }

    static CELL Cell(int x, int y) { return CELL(x + 128 * y); }
    static COORDINATE Centre(int x, int y) { return Cell_Center_Coord(Cell(x, y)); }

    UnitClass* Place_Unit(int type, int house, int x, int y, int facing = 0)
    {
        UnitClass* unit = new UnitClass(type, house);
        if (unit != nullptr && !unit->Unlimbo(Centre(x, y), facing)) {
            delete unit;
            return nullptr;
        }
        return unit;
    }
    HitRecorderClass* Place_Recorder(COORDINATE coord)
    {
        HitRecorderClass* recorder = new HitRecorderClass;
        if (recorder != nullptr && !recorder->Unlimbo(coord)) {
            delete recorder;
            return nullptr;
        }
        return recorder;
    }

    WarheadTypeClass* Small;
    WarheadTypeClass* Blast;
    BulletTypeClass* Cannon;
    WeaponTypeClass* Rifle;
    WeaponTypeClass* Gun;

private:
    GameType SavedSession;
};
