// TechnoTypeClass: the type records of the combat objects (aircraft,
// buildings, infantry, vehicles, ships): cost, build time, weapons, speed,
// sight, ownership, prerequisites, and the reader of their "RULES.INI"
// sections.
#pragma once

#include <cstdint>

#include "model/object.h"

class QVINIClass;
class WeaponTypeClass;

class TechnoTypeClass : public ObjectTypeClass {
public:
    // Slots of ObjectTypeClass a combat type answers itself.
    uint32_t Owner_Mask() const override { return OwnerHouses; }
    int Build_Cost() const override { return Cost; }
    // The build time before the house's bias: 90% of the cost scaled by the
    // rules' build speed.
    int Production_Time() const override;
    const void* Icon_Data() const override { return IconData; }

    // The price a building that comes with a free object takes that off.
    virtual int Base_Cost() const { return Cost; }
    virtual int Passenger_Capacity() const { return Passengers; }
    // The money one repair step costs, and the strength it gives back.
    virtual int Repair_Price() const;
    virtual int Repair_Amount() const;
    // Reads the type's section (named IniName) of the rules or of a
    // scenario, every key defaulting to the value the type has now; false
    // when the INI has no such section.
    virtual bool Read_Rules_Section(const QVINIClass& ini);

    // True when both weapons are one, or the primary fires bursts of two or
    // more.
    bool Is_Two_Shooter() const;

    uint8_t RemapKind;                // which of the house's remaps draws it
    uint32_t IsInvisible : 1;         // "Invisible": never on the radar
    uint32_t IsArmed : 1;             // the primary exists and does damage
    uint32_t HasSensors : 1;          // "Sensors": reveals cloaked enemies
    uint32_t IsGenericName : 1;       // shown under a generic name
    uint32_t IsTheaterImage : 1;      // the image differs per theater
    uint32_t HasTurret : 1;           // a turret carries the weapon
    uint32_t IsRepairable : 1;        // "Repairable"
    uint32_t IsCrewed : 1;            // "Crewed": leaves a survivor
    uint32_t IsRemappable : 1;        // drawn in the owner's colours
    uint32_t IsCloakable : 1;         // "Cloakable"
    uint32_t IsSelfHealing : 1;       // "SelfHealing"
    uint32_t IsExplosive : 1;         // "Explodes"
    uint16_t GuardRange;              // leptons ("GuardRange", in cells)
    int32_t Passengers;               // "Passengers"
    int32_t Sight;                    // cells ("Sight")
    int32_t Cost;                     // "Cost"
    int32_t TechLevel;                // "TechLevel"; -1 never buildable
    uint32_t Prerequisite;            // building-type bits ("Prerequisite")
    int32_t ThreatPoints;             // threat added to cells ("Points")
    int32_t ValuePoints;              // worth as a target ("Points")
    uint8_t MaxSpeed;                 // 0..255 ("Speed", a percentage)
    uint8_t MovementKind;             // indexes the land table's speeds
    int32_t MaxAmmo;                  // "Ammo"; -1 unlimited
    uint32_t OwnerHouses;             // "Owner": house bits
    const void* IconData;             // the sidebar shape
    int32_t FacingFrames;             // facing frames of the image
    int32_t ROT;                      // rate of turn ("ROT")
    const WeaponTypeClass* Primary;   // "Primary"
    const WeaponTypeClass* Secondary; // "Secondary"
    int32_t MuzzleHeight;             // leptons above the centre
    int32_t PrimaryForward;
    int32_t PrimarySideways;
    int32_t SecondaryForward;
    int32_t SecondarySideways;
    int32_t Points;                   // "Points" as read

protected:
    // The mobile types' Create_At_Cell: a new object of the house placed at
    // the cell's centre with a facing drawn from the game's random numbers;
    // false, with nothing left behind, when it cannot be made or placed.
    bool Place_New_At_Cell(CELL cell, HousesType house) const;

    // Combat types always join the logic list. The object-type flags after
    // the drawing arguments are those of ObjectTypeClass; a combat type is
    // selectable, targetable and in the cell lists unless it says otherwise.
    TechnoTypeClass(RTTIType rtti, int32_t id, int32_t full_name, const char* ini_name, uint8_t remap_kind = 0,
                    int muzzle_height = 0, int primary_forward = 0, int primary_sideways = 0,
                    int secondary_forward = 0, int secondary_sideways = 0, bool is_generic_name = false,
                    bool is_theater_image = false, bool has_turret = false, bool is_remappable = false,
                    int facing_frames = 0, uint8_t movement_kind = 0, bool selectable = true, bool targetable = true,
                    bool harmless_source = false, bool immune = false, bool uses_cell_lists = true,
                    bool bit1 = false);
};
