// A small world for the combat-object tests: the heaps with their types,
// two houses (the player's, house 1, and a computer house, house 2), types
// with known strengths, and the frame counter under the test's hand.
#pragma once

#include "houses/house.h"
#include "model/heapfixture.h"
#include "model/tables.h"

#include <algorithm>
#include <iterator>
#include "shell/loop.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

class CombatWorld {
public:
    CombatWorld() : Heaps(RulesClass(), true), SavedFrame(Frame), SavedPlayer(PlayerPtr)
    {
        Frame = 1000;
        Player = new HouseClass(1);
        Player->IsHuman = 1;
        Player->IsPlayerControl = 1;
        Enemy = new HouseClass(2);
        PlayerPtr = Player;
        for (int type = 0; type < UNIT_COUNT; ++type) UnitTypeClass::Type_By_Index(type)->MaxStrength = 100;
        for (int type = 0; type < INFANTRY_COUNT; ++type) InfantryTypeClass::Type_By_Index(type)->MaxStrength = 50;
        // The dog is a dog by the rules.
        InfantryTypeClass::Type_By_Index(INFANTRY_DOG)->IsCanine = 1;
        for (int type = 0; type < VESSEL_COUNT; ++type) VesselTypeClass::Type_By_Index(type)->MaxStrength = 200;
        for (int type = 0; type < AIRCRAFT_COUNT; ++type) AircraftTypeClass::Type_By_Index(type)->MaxStrength = 60;
        // Every land at full speed for every kind of movement and fit to
        // build on, as though the rules said nothing else.
        std::copy(std::begin(LandTable), std::end(LandTable), SavedLand);
        for (LandRowClass& row : LandTable) {
            for (FixedClass& speed : row.Speed) speed = FixedClass::From_Raw(255);
            row.Buildable = 1;
        }
    }
    ~CombatWorld()
    {
        std::copy(std::begin(SavedLand), std::end(SavedLand), LandTable);
        Frame = SavedFrame;
        PlayerPtr = SavedPlayer;
    }
    CombatWorld(const CombatWorld&) = delete;
    CombatWorld& operator=(const CombatWorld&) = delete;

    GameHeaps Heaps;
    HouseClass* Player;
    HouseClass* Enemy;

private:
    LandRowClass SavedLand[LAND_COUNT];
    int32_t SavedFrame;
    HouseClass* SavedPlayer;
};
