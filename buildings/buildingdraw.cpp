// A building's picture and place: the shape and frame for its state,
// damage, turret and type, the images drawn over it, its marks in the map's
// cells with its bib, and the points and facings other code asks of it.
#include "buildings/building.h"

#include <cstdint>

#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "library/keyframe.h"
#include "model/facing.h"
#include "model/target.h"
#include "shell/gameassert.h"
#include "shell/globals.h"
#include "shell/rules.h"
#include "shell/shapedraw.h"
#include "terrain/smudge.h"

namespace {

// The "SAM" site's frames: its 32 facings and launch, then their damaged
// copies.
constexpr int SAM_DAMAGED_OFFSET = 35;
constexpr int TURRET_RECOIL_OFFSET = 32;
constexpr int TURRET_DAMAGED_OFFSET = 64;
constexpr int WAR_FACTORY_DOOR_DAMAGED_OFFSET = 4;
constexpr int SILO_DAMAGED_OFFSET = 5;
constexpr int TESLA_CHARGED_FRAME = 3;
// The repair wrench in the selection shape.
constexpr int SELECT_WRENCH_FRAME = 2;

// One cell's step in each of the eight directions, x and y in leptons.
constexpr int16_t NeighbourX[8] = {0, 256, 256, 256, 0, -256, -256, -256};
constexpr int16_t NeighbourY[8] = {-256, -256, 0, 256, 256, 256, 0, -256};

// The halves of a coordinate moved separately, as 16-bit values.
COORDINATE Coord_Add(COORDINATE coord, int x, int y)
{
    return XY_Coord(uint16_t(Coord_X(coord) + x), uint16_t(Coord_Y(coord) + y));
}

// A lepton difference in pixels, truncating toward zero.
int Lepton_Pixels(int leptons) { return (leptons * 24 + 128) / 256; }

}  // namespace

const void* BuildingClass::Image_Data() const
{
    GAME_ASSERT(IsActive);
    if (!Class.Is_Valid()) return nullptr;
    if (AnimState == BANIM_BUILDUP) return Class->Buildup_Data();
    return TechnoClass::Image_Data();
}

int BuildingClass::Body_Frame() const
{
    GAME_ASSERT(IsActive);
    if (!Class.Is_Valid()) return 0;
    const BuildingTypeClass& type = *Class;
    int frame = FiringStage.Step;
    if (AnimState == BANIM_BUILDUP) {
        // Sold, the build-up runs backwards; it never shows damage.
        if (Get_Mission() == MISSION_DECONSTRUCTION) {
            const BuildingAnimControl& buildup = type.AnimControls[BANIM_BUILDUP];
            frame = buildup.Start + buildup.Count - 1 - FiringStage.Step;
        }
        return frame;
    }
    const bool damaged = Health_Ratio() <= Rules.ConditionYellow;
    if (type.Type == BUILDING_HBOX && !IsOwnedByPlayer) frame = FiringStage.Step + 1;
    if (type.Type == BUILDING_TSLA) {
        frame = IsCharged ? TESLA_CHARGED_FRAME : (IsCharging ? FiringStage.Step : 0);
    }
    if (type.HasTurret) {
        const int direction = Facing32[PrimaryFacing.Current_Facing()];
        frame = (32 - direction) % 32;
        if (type.Type == BUILDING_SAM) {
            if (MissionStatus >= 2 && MissionStatus <= 4) frame = FiringStage.Step;
            if (damaged) frame += SAM_DAMAGED_OFFSET;
        } else {
            if (IsRecoiling) frame += TURRET_RECOIL_OFFSET;
            if (damaged) frame += TURRET_DAMAGED_OFFSET;
        }
        return frame;
    }
    if (type.Type == BUILDING_WEAP || type.Type == BUILDING_WEAF) return damaged ? 1 : 0;
    if (type.Type == BUILDING_SILO) {
        int fill = 0;
        const HouseClass* house = House;
        if (house != nullptr && house->StorageCapacity != 0) {
            fill = int(int64_t(house->StoredOre) * 5 / house->StorageCapacity);
            if (fill < 0) fill = 0;
            if (fill > 4) fill = 4;
        }
        frame = FiringStage.Step + fill;
        if (damaged) frame += SILO_DAMAGED_OFFSET;
        return frame;
    }
    // The damaged copy of every loop follows the last frame any of them
    // shows.
    if (damaged) frame += type.Loop_End();
    return frame;
}

void BuildingClass::Draw_At(int x, int y, int window) const
{
    GAME_ASSERT(IsActive);
    const void* shape = Image_Data();
    if (shape == nullptr) return;
    const BuildingTypeClass& type = *Class;
    // A frame past the shape's end is no picture.
    const int frame = Body_Frame();
    if (frame >= 0 && frame < Keyframe_Count(shape)) {
        UseTemporaryKeyframes = type.IsTheaterImage;
        Draw_Techno_Shape(shape, frame, x, y, window, 0, 256);
        UseTemporaryKeyframes = false;
    }
    if (AnimState != BANIM_BUILDUP) {
        // A vehicle parked on the building is drawn over it, and not again by
        // its own layer.
        ObjectClass* contact = Radio;
        if (IsTethered && contact != nullptr && !contact->IsInLimbo && contact->What_Am_I() != RTTI_BUILDING) {
            const COORDINATE mine = Render_Coord();
            const COORDINATE theirs = contact->Render_Coord();
            const int dx = int16_t(Coord_X(theirs) - Coord_X(mine));
            const int dy = int16_t(Coord_Y(theirs) - Coord_Y(mine));
            contact->Draw_At(x + Lepton_Pixels(dx), y + Lepton_Pixels(dy), window);
            contact->NeedsRedraw = 0;
        }
        const bool damaged = Health_Ratio() <= Rules.ConditionYellow;
        if ((type.Type == BUILDING_WEAP || type.Type == BUILDING_WEAF) && WarFactoryOverlay != nullptr) {
            const int door = Door.Current_Stage() + (damaged ? WAR_FACTORY_DOOR_DAMAGED_OFFSET : 0);
            if (door >= 0 && door < Keyframe_Count(WarFactoryOverlay)) {
                Draw_Techno_Shape(WarFactoryOverlay, door, x, y, window, 0, 256);
            }
        }
        if (IsRepairing && IsWrenchVisible && SelectShapes != nullptr) {
            Draw_Shape_Frame(SelectShapes, SELECT_WRENCH_FRAME, x, y, window, 0x30);
        }
    }
    TechnoClass::Draw_At(x, y, window);

    // A factory the player's spy entered shows what it makes.
    const HouseClass* house = House;
    if (PlayerPtr != nullptr && PlayerPtr->ID >= 0 && PlayerPtr->ID < 32 && ((SpiedByMask >> PlayerPtr->ID) & 1) != 0 &&
        IsSelected && house != nullptr) {
        const FactoryClass* own = Factory;
        const FactoryClass* factory = house->IsHuman ? house->Get_Factory(type.ProductKind) : own;
        const TechnoClass* product = factory != nullptr ? factory->Get_Object() : nullptr;
        if (product != nullptr) {
            const TechnoTypeClass& product_type = product->Techno_Type_Class();
            const void* icon = product_type.Icon_Data();
            if (icon != nullptr) {
                const HouseClass* owner = product->House;
                const uint8_t* remap = owner != nullptr ? owner->Remap_Table(false, product_type.RemapKind) : nullptr;
                Draw_Shape_Frame(icon, 0, x, y, window, 0x30u | (remap != nullptr ? 0x100u : 0u), remap);
            }
        }
    }
}

bool BuildingClass::Mark_On_Map(MarkType mark)
{
    GAME_ASSERT(IsActive);
    if (!Class.Is_Valid()) return TechnoClass::Mark_On_Map(mark);
    const BuildingTypeClass& type = *Class;
    CELL cell = Cell_Of_Coord(Coord);
    // The building may not stand on cells it may not enter; the mark of the
    // chain below puts it into the cells' lists.
    if (mark == MARK_PLACE && !IsInLimbo && !IsDown && !type.IsWall && Can_Enter_Cell(cell, -1) != MOVE_OK) {
        return false;
    }
    if (!TechnoClass::Mark_On_Map(mark)) return false;
    int smudge = -1;
    int offset = 0;
    switch (mark) {
    case MARK_LIFT:
        // Its bib goes with it.
        if (type.Bib_And_Offset(smudge, offset)) {
            CELL bib_cell = Cell_Plus_Offset(cell, offset);
            if (bib_cell >= 0) {
                SmudgeClass* bib = new SmudgeClass(smudge, COORDINATE(-1), -1);
                if (bib != nullptr) {
                    bib->Disown(bib_cell);
                    delete bib;
                }
            }
        }
        break;
    case MARK_PLACE:
        // A wall never gets here: placing one lays its overlay instead.
        if (!type.IsWall && type.Bib_And_Offset(smudge, offset)) {
            CELL bib_cell = Cell_Plus_Offset(cell, offset);
            if (bib_cell >= 0) new SmudgeClass(smudge, Cell_Center_Coord(bib_cell), Owner());
        }
        break;
    case MARK_FORCE_REDRAW:
        Map.Refresh_Cells(cell, Overlap_List(true));
        break;
    case MARK_REDRAW:
    case MARK_OVERLAP_DOWN:
    case MARK_OVERLAP_UP:
        Map.Refresh_Cells(cell, Overlap_List(true));
        Map.Refresh_Cells(cell, Occupy_List(false));
        break;
    }
    return true;
}

COORDINATE BuildingClass::Center_Coord() const
{
    const BuildingTypeClass* type = Class.Valid_Ptr();
    if (type == nullptr) return TechnoClass::Center_Coord();
    return Coord_Add(Coord, Building_Size_Center_X(type->SizeClass), Building_Size_Center_Y(type->SizeClass));
}

COORDINATE BuildingClass::Target_Coord() const
{
    if (!Class.Is_Valid()) return TechnoClass::Target_Coord();
    COORDINATE centre = Center_Coord();
    const int direction = Class->TargetDirection;
    if (direction == 255) return centre;
    // Aimed at the middle of the cell that way: a tall building is hit
    // where it stands.
    COORDINATE moved = Coord_Add(centre, NeighbourX[direction % 8], NeighbourY[direction % 8]);
    return (moved & 0xFF00FF00u) | 0x00800080u;
}

COORDINATE BuildingClass::Docking_Coord() const
{
    if (!Class.Is_Valid()) return TechnoClass::Docking_Coord();
    if (Class->Type == BUILDING_HPAD) return Coord_Add(Coord, 256, 192);
    if (Class->Type == BUILDING_AFLD) return Coord_Add(Coord, 341, 299);
    return TechnoClass::Docking_Coord();
}

COORDINATE BuildingClass::Exit_Coord() const
{
    if (!Class.Is_Valid()) return TechnoClass::Exit_Coord();
    if (Class->ExitCoord != 0) return Coord_Add(Coord, Coord_X(Class->ExitCoord), Coord_Y(Class->ExitCoord));
    return TechnoClass::Exit_Coord();
}

COORDINATE BuildingClass::Sort_Coord() const
{
    const BuildingTypeClass* type = Class.Valid_Ptr();
    if (type == nullptr) return TechnoClass::Sort_Coord();
    // The service depot lies under the vehicles on it.
    if (type->Type == BUILDING_FIX) return Coord;
    if (type->Type == BUILDING_BARR || type->Type == BUILDING_PROC) return Center_Coord();
    return Coord_Add(Center_Coord(), 0, type->Height() * 256 / 3);
}

int BuildingClass::Turret_Facing() const
{
    if (!Class.Is_Valid()) return TechnoClass::Turret_Facing();
    if (!Class->HasTurret && Target != TARGET_NONE) return Fire_Direction();
    return PrimaryFacing.Current_Facing();
}

int BuildingClass::Fire_Direction() const
{
    if (!Class.Is_Valid()) return TechnoClass::Fire_Direction();
    if (Class->HasTurret) return PrimaryFacing.Current_Facing();
    const COORDINATE centre = Center_Coord();
    const COORDINATE target = As_Coord(Target);
    return Facing256_Between(Coord_X(centre), Coord_Y(centre), Coord_X(target), Coord_Y(target));
}

int BuildingClass::Pip_Fill_Count() const
{
    const HouseClass* house = House;
    if (house == nullptr || !Class.Is_Valid()) return 0;
    return house->Ore_Fraction() * Class->Pip_Count();
}

const uint8_t* BuildingClass::Base_Remap_Table() const
{
    const HouseClass* house = House;
    if (house == nullptr || !Class.Is_Valid()) return nullptr;
    return house->Remap_Table(Flasher.IsLit != 0, Class->RemapKind);
}
