// Building types: the record of every kind of building (its foundation,
// exits, product, storage, power and animation loops), the table of the 84
// types copied into the type heap at game start, and the type's own
// operations (shapes, rules, footprint and placement, prices, icon).
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/coord.h"
#include "model/heap.h"
#include "model/qvptr.h"
#include "model/technotype.h"

class HouseClass;

constexpr int BUILDING_NONE = -1;
constexpr int BUILDING_COUNT = 84;
// The type numbers, in the order of the type table; the civilian buildings
// "V01" to "V37" are 45 to 81, of which only those the code singles out
// are named.
constexpr int BUILDING_ATEK = 0;    // "ATEK"
constexpr int BUILDING_IRON = 1;    // "IRON"
constexpr int BUILDING_WEAP = 2;    // "WEAP", the weapons factory
constexpr int BUILDING_PDOX = 3;    // "PDOX"
constexpr int BUILDING_PBOX = 4;    // "PBOX"
constexpr int BUILDING_HBOX = 5;    // "HBOX"
constexpr int BUILDING_DOME = 6;    // "DOME", the radar dome
constexpr int BUILDING_GAP = 7;     // "GAP", the gap generator
constexpr int BUILDING_GUN = 8;     // "GUN"
constexpr int BUILDING_AGUN = 9;    // "AGUN"
constexpr int BUILDING_FTUR = 10;   // "FTUR"
constexpr int BUILDING_FACT = 11;   // "FACT", the construction yard
constexpr int BUILDING_PROC = 12;   // "PROC", the refinery
constexpr int BUILDING_SILO = 13;   // "SILO"
constexpr int BUILDING_HPAD = 14;   // "HPAD", the helipad
constexpr int BUILDING_SAM = 15;    // "SAM"
constexpr int BUILDING_AFLD = 16;   // "AFLD", the airfield
constexpr int BUILDING_POWR = 17;   // "POWR"
constexpr int BUILDING_APWR = 18;   // "APWR"
constexpr int BUILDING_STEK = 19;   // "STEK"
constexpr int BUILDING_HOSP = 20;   // "HOSP"
constexpr int BUILDING_BARR = 21;   // "BARR"
constexpr int BUILDING_TENT = 22;   // "TENT", the allied barracks
constexpr int BUILDING_KENNEL = 23; // "KENN", the kennel
constexpr int BUILDING_FIX = 24;    // "FIX", the service depot
constexpr int BUILDING_BIO = 25;    // "BIO"
constexpr int BUILDING_MISS = 26;   // "MISS"
constexpr int BUILDING_SYRD = 27;   // "SYRD"
constexpr int BUILDING_SPEN = 28;   // "SPEN"
constexpr int BUILDING_MSLO = 29;   // "MSLO"
constexpr int BUILDING_FCOM = 30;   // "FCOM"
constexpr int BUILDING_TSLA = 31;   // "TSLA"
constexpr int BUILDING_WEAF = 32;   // "WEAF", the weapons factory decoy
constexpr int BUILDING_FACF = 33;   // "FACF"
constexpr int BUILDING_SYRF = 34;   // "SYRF"
constexpr int BUILDING_SPEF = 35;   // "SPEF"
constexpr int BUILDING_DOMF = 36;   // "DOMF"
constexpr int BUILDING_SBAG = 37;   // "SBAG", the first wall
constexpr int BUILDING_CYCL = 38;   // "CYCL"
constexpr int BUILDING_BRIK = 39;   // "BRIK"
constexpr int BUILDING_BARB = 40;   // "BARB"
constexpr int BUILDING_WOOD = 41;   // "WOOD"
constexpr int BUILDING_FENC = 42;   // "FENC", the last wall
constexpr int BUILDING_MINV = 43;   // "MINV", the anti-vehicle mine
constexpr int BUILDING_MINP = 44;   // "MINP", the anti-personnel mine
constexpr int BUILDING_V19 = 63;    // "V19", the oil pump with its flame
constexpr int BUILDING_V20 = 64;    // "V20"
constexpr int BUILDING_V21 = 65;    // "V21"
constexpr int BUILDING_V22 = 66;    // "V22"
constexpr int BUILDING_V23 = 67;    // "V23"
constexpr int BUILDING_BARL = 82;   // "BARL", exploding barrels
constexpr int BUILDING_BRL3 = 83;   // "BRL3", exploding barrels
// The decoys, which imitate other buildings, are numbered together.
constexpr bool Is_Decoy_Type(int type) { return type >= BUILDING_WEAF && type <= BUILDING_DOMF; }

// The mine building of a kind: the anti-vehicle or the anti-personnel mine.
constexpr int Mine_Type(bool anti_vehicle) { return anti_vehicle ? BUILDING_MINV : BUILDING_MINP; }

// Building-type masks (prerequisites, the houses' sets of owned types) are
// 32 bits: bit n stands for building type n, and only types 0 to 31 have a
// bit. A type numbered 32 or above (the decoys, walls, mines, civilian
// buildings and barrels) can never be in a mask: Building_Type_Bit gives 0
// for it, so it is refused rather than folded onto an unrelated type.
constexpr int BUILDING_MASK_BITS = 32;
inline uint32_t Building_Type_Bit(int type)
{
    return (type >= 0 && type < BUILDING_MASK_BITS) ? (uint32_t{1} << type) : 0;
}

// The foundation sizes of buildings, in cells (width x height).
enum BuildingSizeType : int8_t {
    SIZE_1X1 = 0,
    SIZE_2X1 = 1,
    SIZE_1X2 = 2,
    SIZE_2X2 = 3,
    SIZE_2X3 = 4,
    SIZE_3X2 = 5,
    SIZE_3X3 = 6,
    SIZE_4X2 = 7,
    SIZE_5X5 = 8,
    SIZE_COUNT = 9,
};

// The animation states of a building: each runs its own loop of frames.
enum BuildingAnimState : int8_t {
    BANIM_NONE = -1,
    BANIM_BUILDUP = 0,    // the build-up shape, forward when built, backward when sold
    BANIM_NORMAL = 1,     // standing idle
    BANIM_WORKING = 2,    // producing, loading, serving
    BANIM_UNLOADING = 3,  // the refinery taking ore
    BANIM_EXTRA1 = 4,
    BANIM_EXTRA2 = 5,
    BANIM_COUNT = 6,
};

// One animation state's frames of the main shape: the first, how many, and
// the game frames each stays (0: it does not advance).
struct BuildingAnimControl {
    int32_t Start;
    int32_t Count;
    int32_t Rate;
};

// The width and height in cells of a foundation size, and the offset in
// leptons from the top-left corner to the building's centre (255 for even
// sizes, so the centre stays in the cell left of and above the middle).
int Building_Size_Width(int size);
int Building_Size_Height(int size);
int Building_Size_Center_X(int size);
int Building_Size_Center_Y(int size);

class BuildingTypeClass;
extern TypedHeapClass<BuildingTypeClass> BuildingTypes;

// Shapes every building shares: the weapons factory's door drawn over it,
// and the electric zap's bolt. Null while not found.
extern const void* WarFactoryOverlay;
extern const void* LightningShapes;

class BuildingTypeClass : public TechnoTypeClass {
public:
    // A prototype, as the type table gives it: its number, name text and
    // INI name, the direction its target point lies in (255 none), where its
    // products appear, its remap kind and muzzle offsets, its flags, what it
    // produces, the turret's facing when built, its foundation, and its exit,
    // occupied and overlapped cells (each a list ended by REFRESH_EOL, or
    // null).
    BuildingTypeClass(int type, int full_name, const char* ini_name, uint8_t target_direction,
                      COORDINATE exit_coord, uint8_t remap_kind, int muzzle_height, int muzzle_forward,
                      int muzzle_sideways, bool fake, bool speed_scaled_anim, bool civilian, bool wall,
                      bool selectable, bool targetable, bool insignificant, bool theater_shapes, bool turret,
                      bool remapped, RTTIType product_kind, uint8_t start_facing, BuildingSizeType size,
                      const int16_t* exit_list, const int16_t* occupy_list, const int16_t* overlap_list);

    // The type number whose INI name equals the text, ignoring case; -1 for
    // none or a null text.
    static int Type_From_Name(const char* name);
    // The type record of a number from the type heap; null for a number the
    // heap does not hold (before Populate_Heap, or out of range).
    static BuildingTypeClass* Type_By_Index(int type);
    // The INI name of a type as the static table gives it (whatever the
    // heap holds); null for a number out of range.
    static const char* Prototype_Name(int type);
    // The prototype of a type as the static table has it (before the rules
    // and the start-up pass); null for a number out of range.
    static const BuildingTypeClass* Prototype(int type);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();
    // Finds every type's icon (buildable types only), build-up and main
    // shapes, the shared shapes, and sets the animation loops. Run once,
    // after the rules are read.
    static void Init_Once();
    // Finds the theater's shapes of the types that have theater shapes;
    // nothing when that theater's are loaded already.
    static void Load_Theater_Images(int theater);
    // Sets the animation loops of the animated types (Init_Once does it
    // after finding the shapes), or of this one.
    static void Apply_Anim_Table();
    void Set_Anim_Loops();
    // Offers every type with a shape to the scenario editor.
    static void Add_All_To_Choice_List();

    const char* Name() const { return IniName; }
    // The graphic name: "Image" when set, else the INI name.
    const char* Graphic_Name() const { return ImageName[0] != '\0' ? ImageName : IniName; }

    // The slots of the type chain a building answers itself.
    COORDINATE Placement_Coord(COORDINATE coord) const override { return coord & 0xFF00FF00u; }
    int Pip_Count() const override;
    void Pixel_Size(int& width, int& height) const override;
    bool Create_At_Cell(CELL cell, HousesType house) const override;
    int Build_Cost() const override;
    // A building of the type for the house (Neutral without one), not on
    // the map; null when the heap is full.
    ObjectClass* Create_Object(HouseClass* house) const override;
    // The foundation's cells (with the bib's first, when asked and the type
    // has one), and the cells its image covers beyond them.
    const int16_t* Occupied_Cells(bool with_bib = false) const override;
    const int16_t* Overlapped_Cells() const override;
    void Draw_Icon(int x, int y, int window, HousesType house) const override;
    int Base_Cost() const override;
    bool Read_Rules_Section(const QVINIClass& ini) override;
    // True when the type may stand with its top-left cell there.
    virtual bool Can_Place_At(CELL cell) const;
    virtual const void* Buildup_Data() const { return BuildupData; }

    // The foundation in cells; the height one more with the bib when asked
    // and the type has one.
    int Width() const;
    int Height(bool with_bib = false) const;
    // The bib smudge under the foundation (-1 none) and the offset moved to
    // its top-left cell; false when the type has none.
    bool Bib_And_Offset(int& smudge, int& offset) const;
    // Tells allied objects on the footprint to move away; true when any
    // combat object stood on it.
    bool Clear_Footprint(CELL cell, HouseClass* house) const;
    void Init_Anim(BuildingAnimState state, int start, int count, int rate);
    // One past the last main-shape frame any running loop shows (normal,
    // working and the two extras): the damaged copies start there.
    int Loop_End() const;
    // The build-up loop over the build-up shape's frames, taking about the
    // given game frames in all.
    void Set_Buildup_Anim(int total_frames);

    HEAP_ALLOCATION(BuildingTypes)

    uint32_t IsBaseNormal : 1;       // counts as base for placing next to it ("BaseNormal")
    uint32_t IsFake : 1;             // a decoy of a real type
    uint32_t HasBib : 1;             // a bib lies under the bottom row ("Bib")
    uint32_t IsWall : 1;             // becomes a wall overlay when placed
    uint32_t IsCapturable : 1;       // an engineer can take it ("Capturable")
    uint32_t IsSpeedScaledAnim : 1;  // its loops follow the game speed
    uint32_t IsPowered : 1;          // works only with enough power ("Powered")
    uint32_t IsUnsellable : 1;       // cannot be sold ("Unsellable")
    uint8_t TargetDirection;         // 0..7: its target point a cell that way; 255 none
    int32_t Adjacent;                // cells from the base it may stand ("Adjacent")
    RTTIType ProductKind;            // the kind of type it produces; RTTI_NONE none
    COORDINATE ExitCoord;            // where products appear, from its corner; 0 none
    const int16_t* ExitList;         // cells products leave by, in order; null none
    int8_t Type;                     // the type number
    uint8_t StartFacing;             // the turret's facing when built
    int32_t Storage;                 // ore it stores ("Storage")
    int32_t PowerOutput;             // power it produces ("Power" 0 or more)
    int32_t PowerDrain;              // power it takes ("Power" below 0)
    BuildingSizeType SizeClass;      // the foundation
    BuildingAnimControl AnimControls[BANIM_COUNT];
    const int16_t* OccupyList;       // the foundation's cells; null none
    const int16_t* OverlapList;      // cells the image covers besides; null none
    const void* BuildupData;         // the build-up shape; null none
};
QVPTR_HEAP(BuildingTypeClass);
