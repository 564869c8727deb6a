/*
 * Holds the table of animation types and plays each live animation from its creation to its
 * deletion or its change into another type. Populate_Heap copies the table into the AnimTypes heap
 * and the image loaders then give the copies their shapes; open stage counts are read from a shape
 * when an animation first takes the type, so shapes have to be in place by then. Per_Tick_Logic
 * drives play, calling Start when an animation begins and Middle at its biggest frame, and Middle
 * may in turn create fires and smudges. While Object names a carrier, Coord is an offset from it
 * instead of a map position, and place, layer and sort order follow the carrier.
 */
#include "effects/anim.h"

#include <cstdio>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/typeshape.h"
#include "houses/house.h"
#include "library/keyframe.h"
#include "model/combat.h"
#include "model/logic.h"
#include "model/savetimer.h"
#include "model/techno.h"
#include "net/session.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/shapedraw.h"
#include "terrain/smudge.h"
#include "ui/options.h"
#include "library/mix.h"
#include "model/names.h"
#include "shell/soundfx.h"
#include "terrain/theater.h"

namespace {

// Number, INI name, size, biggest frame, damage a stage, delay, first
// frame, loop start, loop end, stages, passes, sound, chain, flags. The
// "SAMFIRE" and "MINIGUN" types are the eight facings of one shape each (18
// and 6 frames a facing): type n of them starts at facing block (8 - n) mod 8.
const AnimTypeClass AnimTypeTable[ANIM_COUNT] = {
    {0, "FBALL1", 67, 6, {}, 1, 0, 0, -1, -1, 1, "KABOOM25", -1, "NC"},
    {1, "FB2", 24, 1, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {2, "FRAG1", 45, 3, {}, 1, 0, 0, -1, -1, 1, "KABOOM30", -1, "NGC"},
    {3, "VEH-HIT1", 30, 4, {}, 1, 0, 0, -1, -1, 1, "KABOOM25", -1, "NC"},
    {4, "VEH-HIT2", 21, 1, {}, 1, 0, 0, -1, -1, 1, "KABOOM12", -1, "NC"},
    {5, "VEH-HIT3", 19, 3, {}, 1, 0, 0, -1, -1, 1, "KABOOM12", -1, "N"},
    {6, "ART-EXP1", 41, 1, {}, 1, 0, 0, -1, -1, 1, "KABOOM22", -1, "NC"},
    {7, "NAPALM1", 21, 5, {}, 1, 0, 0, -1, -1, 1, "FIRETRT1", -1, "S"},
    {8, "NAPALM2", 41, 5, {}, 1, 0, 0, -1, -1, 1, "FIRETRT1", -1, "S"},
    {9, "NAPALM3", 78, 5, {}, 1, 0, 0, -1, -1, 1, "FIREBL3", -1, "S"},
    {10, "SMOKEY", 24, 2, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "NT"},
    {11, "PIFF", 13, 1, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {12, "PIFFPIFF", 20, 2, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {13, "FIRE3", 23, 0, FixedClass(1, 32), 1, 0, 0, -1, -1, 2, nullptr, -1, "G"},
    {14, "FIRE2", 23, 0, FixedClass(1, 16), 1, 0, 0, -1, -1, 3, nullptr, -1, "GS"},
    {15, "FIRE1", 23, 0, FixedClass(1, 16), 1, 0, 0, -1, -1, 3, nullptr, -1, "GS"},
    {16, "FIRE4", 7, 0, FixedClass(1, 32), 1, 0, 0, -1, -1, 3, nullptr, -1, "G"},
    {17, "GUNFIRE", 16, 0, {}, 1, 0, 0, 0, 1, 1, nullptr, -1, "GT"},
    {18, "SMOKE_M", 28, 30, {}, 1, 0, 67, -1, -1, 6, nullptr, -1, "NG"},
    {19, "BURN-S", 11, 13, FixedClass(1, 32), 2, 0, 30, 62, -1, 4, nullptr, -1, "G"},
    {20, "BURN-M", 14, 13, FixedClass(1, 16), 2, 0, 30, 62, -1, 4, nullptr, -1, "G"},
    {21, "BURN-L", 23, 13, FixedClass(1, 10), 2, 0, 30, 62, -1, 4, nullptr, -1, "GS"},
    {22, "BURN-S", 11, 13, FixedClass(1, 32), 2, 0, 30, 62, -1, 4, nullptr, 18, "G"},
    {23, "BURN-M", 14, 13, FixedClass(1, 16), 2, 0, 30, 62, -1, 4, nullptr, 22, "G"},
    {24, "BURN-L", 23, 13, FixedClass(1, 10), 2, 0, 30, 62, -1, 4, nullptr, 23, "GS"},
    {25, "SAMFIRE", 55, 4, {}, 1, 0, 0, 0, 18, 0, nullptr, -1, ""},
    {26, "SAMFIRE", 55, 130, {}, 1, 126, 0, 0, 18, 0, nullptr, -1, ""},
    {27, "SAMFIRE", 55, 112, {}, 1, 108, 0, 0, 18, 0, nullptr, -1, ""},
    {28, "SAMFIRE", 55, 94, {}, 1, 90, 0, 0, 18, 0, nullptr, -1, ""},
    {29, "SAMFIRE", 55, 76, {}, 1, 72, 0, 0, 18, 0, nullptr, -1, ""},
    {30, "SAMFIRE", 55, 58, {}, 1, 54, 0, 0, 18, 0, nullptr, -1, ""},
    {31, "SAMFIRE", 55, 40, {}, 1, 36, 0, 0, 18, 0, nullptr, -1, ""},
    {32, "SAMFIRE", 55, 22, {}, 1, 18, 0, 0, 18, 0, nullptr, -1, ""},
    {33, "MINIGUN", 18, 0, {}, 1, 0, 0, 0, 6, 0, nullptr, -1, ""},
    {34, "MINIGUN", 18, 0, {}, 1, 42, 0, 0, 6, 0, nullptr, -1, ""},
    {35, "MINIGUN", 18, 0, {}, 1, 36, 0, 0, 6, 0, nullptr, -1, ""},
    {36, "MINIGUN", 18, 0, {}, 1, 30, 0, 0, 6, 0, nullptr, -1, ""},
    {37, "MINIGUN", 18, 0, {}, 1, 24, 0, 0, 6, 0, nullptr, -1, ""},
    {38, "MINIGUN", 18, 0, {}, 1, 18, 0, 0, 6, 0, nullptr, -1, ""},
    {39, "MINIGUN", 18, 0, {}, 1, 12, 0, 0, 6, 0, nullptr, -1, ""},
    {40, "MINIGUN", 18, 0, {}, 1, 6, 0, 0, 6, 0, nullptr, -1, ""},
    {41, "SMOKLAND", 32, 72, {}, 2, 0, 72, 91, -1, 255, nullptr, -1, "NG"},
    {42, "DEVIATOR", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {43, "DOLLAR", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {44, "EARTH", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {45, "EMPULSE", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {46, "INVUN", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {47, "MINE", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {48, "RAPID", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {49, "STEALTH2", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {50, "MISSILE2", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {51, "MOVEFLSH", 24, 0, {}, 1, 0, 0, 0, -1, 0, nullptr, -1, "NGWH"},
    {52, "FLMSPT", 42, 58, {}, 1, 0, 33, 99, 66, 65535, nullptr, -1, "NG"},
    {53, "ELECTRO", 16, 0, {}, 1, 0, 0, 3, -1, 5, nullptr, 14, "GSH"},
    {54, "PARACH", 32, 15, {}, 4, 0, 7, -1, -1, 15, nullptr, -1, ""},
    {55, "ELECTDOG", 17, 0, {}, 1, 0, 0, 3, -1, 5, nullptr, 14, "GS"},
    {56, "CORPSE1", 24, 1, {}, 15, 0, 0, 0, -1, 0, nullptr, -1, "NGTH"},
    {57, "CORPSE2", 24, 1, {}, 15, 0, 0, 0, -1, 0, nullptr, -1, "NGTH"},
    {58, "CORPSE3", 24, 1, {}, 15, 0, 0, 0, -1, 0, nullptr, -1, "NGTH"},
    {59, "SPUTDOOR", 42, 1, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {60, "ATOMSFX", 72, 19, {}, 1, 0, 0, 0, -1, 0, nullptr, -1, "SC"},
    {61, "CHRONBOX", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {62, "GPSBOX", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {63, "INVULBOX", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {64, "PARABOX", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {65, "SONARBOX", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {66, "TWINKLE1", 8, 1, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {67, "TWINKLE2", 8, 1, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {68, "TWINKLE3", 8, 1, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {69, "FLAK", 8, 7, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
    {70, "H2O_EXP1", 64, 3, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "NG"},
    {71, "H2O_EXP2", 40, 3, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "NG"},
    {72, "H2O_EXP3", 32, 3, {}, 1, 0, 0, -1, -1, 1, nullptr, -1, "NG"},
    {73, "ARMOR", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {74, "SPEED", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {75, "FPOWER", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    {76, "TQUAKE", 48, 0, {}, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
};

// A null text holds no flags. Letters are matched exactly, so a lower-case letter in a table row
// would set nothing.
bool Has_Flag(const char* flags, char flag)
{
    for (; flags != nullptr && *flags != '\0'; ++flags) {
        if (*flags == flag) return true;
    }
    return false;
}

}  // namespace

// Runs for each table row while the program's globals are being initialised, so sound names are
// looked up that early. The type number and the chain number are kept in 8 signed bits, which
// bounds both at 127.
AnimTypeClass::AnimTypeClass(int type, const char* ini_name, int size, int biggest, FixedClass damage, int delay,
                             int start, int loop_start, int loop_end, int stages, int loops, const char* sound,
                             int chain_to, const char* flags)
    : ObjectTypeClass(RTTI_ANIMTYPE, type, 0, ini_name, false, false, true, true, true, false),
      IsNormalized(Has_Flag(flags, 'N')),
      IsGroundLayer(Has_Flag(flags, 'G')),
      IsTranslucent(Has_Flag(flags, 'T')),
      IsWhiteTrans(Has_Flag(flags, 'W')),
      IsScorcher(Has_Flag(flags, 'S')),
      IsCraterForming(Has_Flag(flags, 'C')),
      IsTheater(Has_Flag(flags, 'H')),
      Type(int8_t(type)),
      Size(size),
      Biggest(biggest),
      Damage(damage),
      Delay(delay),
      Start(start),
      LoopStart(loop_start),
      LoopEnd(loop_end),
      Stages(stages),
      Loops(loops),
      Sound(int16_t(sound == nullptr ? VOC_NONE : Sound_Effect_By_Name(sound))),
      ChainTo(int8_t(chain_to))
{
}

int AnimTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(AnimTypeTable, name);
}

// Reads the constant table and not the heap, so a name can be had before Populate_Heap has run.
const char* AnimTypeClass::Name_Of(int type)
{
    const AnimTypeClass* record = Table_Record(AnimTypeTable, type);
    return record ? record->IniName : "";
}

AnimTypeClass* AnimTypeClass::Type_By_Index(int type)
{
    if (!AnimTypes.Is_Allocated(type)) return nullptr;
    return AnimTypes.Raw_Ptr(type);
}

void AnimTypeClass::Populate_Heap()
{
    // The heap's new takes the slot, so the pointer is not kept. Slots match type numbers because
    // the rows are copied in order into an empty heap. Later changes, such as shapes and filled
    // stage counts, go to these copies and leave the table as it is.
    for (const AnimTypeClass& prototype : AnimTypeTable) new AnimTypeClass(prototype);
}

// Works on the heap copies, so it has to follow Populate_Heap. Types that share an INI name each
// look up the same file, and theater-dependent types are tried here too before Load_Theater_Images
// replaces their shape.
void AnimTypeClass::Init_Once()
{
    for (int position = 0; position < AnimTypes.Count(); ++position) {
        AnimTypeClass* type = AnimTypes.Active_Ptr(position);
        char filename[sizeof(IniName) + 4];
        std::snprintf(filename, sizeof(filename), "%s.SHP", type->IniName);
        type->ImageData = Load_Type_Shape(filename);
    }
}

void AnimTypeClass::Load_Theater_Images(int theater)
{
    // LastTheater is read here but not set, so a caller that changes it to the new theater before
    // this call gets no new shapes.
    if (theater == LastTheater || theater < 0 || theater >= THEATER_COUNT) return;
    for (int position = 0; position < AnimTypes.Count(); ++position) {
        AnimTypeClass* type = AnimTypes.Active_Ptr(position);
        if (!type->IsTheater) continue;
        char filename[sizeof(IniName) + 4];
        std::snprintf(filename, sizeof(filename), "%s.%s", type->IniName, Theaters[theater].Suffix);
        type->ImageData = Find_Keyframe_Shape(filename);
    }
}

namespace {

// These are row numbers of AnimTypeTable and have to move with the rows. The napalm types are
// tested as the range 7 to 9, so their three rows must stay next to each other.
constexpr int ANIM_NAPALM1 = 7;
constexpr int ANIM_NAPALM3 = 9;
constexpr int ANIM_FIRE_SMALL = 13;  // "FIRE3"
constexpr int ANIM_FIRE_BIG = 15;    // "FIRE1"
constexpr int ANIM_SMOKE_LAND = 41;  // "SMOKLAND"
constexpr int WARHEAD_BURN = 3;      // "Fire"
constexpr int SMUDGE_SCORCH_FIRST = 6;
constexpr int SMUDGE_SCORCH_LAST = 11;
constexpr int SMUDGE_CRATER = 0;
constexpr int ATOM_ORE_TAKEN = 6;

// Coordinates whose halves are added (or subtracted) as 16-bit numbers.
COORDINATE Coord_Add(COORDINATE a, COORDINATE b)
{
    // The cast drops the carry, which lets a wrapped negative offset work: 300 + 65336 is 65636,
    // and 16 bits keep 100.
    return XY_Coord(uint16_t(Coord_X(a) + Coord_X(b)), uint16_t(Coord_Y(a) + Coord_Y(b)));
}
COORDINATE Coord_Sub(COORDINATE a, COORDINATE b)
{
    // A difference below zero wraps instead of failing: 100 - 300 is kept as 65336, and Coord_Add
    // with 300 gives 100 back.
    return XY_Coord(uint16_t(Coord_X(a) - Coord_X(b)), uint16_t(Coord_Y(a) - Coord_Y(b)));
}

// The atom blast covers three columns by five rows.
const int16_t AtomRedrawList[] = {-257, -256, -255, -129, -128, -127, -1, 0, 1, 127, 128, 129, 255, 256, 257, REFRESH_EOL};
const int16_t EmptyCellList[] = {REFRESH_EOL};

// The type's open stage counts filled from its shape, once.
void Fill_Stages(AnimTypeClass& type)
{
    // Stages has to be filled first because an open LoopEnd copies it. Without a shape the count
    // becomes 0 and the last pass ends at its first stage step. Once filled, the values are no
    // longer -1, so later calls change nothing.
    if (type.Stages == -1) type.Stages = type.ImageData != nullptr ? Keyframe_Count(type.ImageData) : 0;
    if (type.LoopEnd == -1) type.LoopEnd = type.Stages;
}

}  // namespace

// The animation is put on the map even when it has a delay; until the delay runs out Render
// refuses to draw it. With no delay, Start and possibly Middle run inside this constructor, before
// a caller can attach the animation to anything.
AnimClass::AnimClass(int type, COORDINATE coord, int delay, int loops)
    : ObjectClass(RTTI_ANIM, Anims.ID(this))
{
    IsBrandNew = 1;
    Delay = uint8_t(delay);
    Class = AnimTypeClass::Type_By_Index(type);
    if (!Class.Is_Valid()) {
        // A number outside the table plays nothing and goes at once.
        IsToDelete = 1;
        return;
    }
    Take_Type_Rate();
    if (Class->IsGroundLayer) Height = 256;
    ObjectClass::Unlimbo(coord, 0);

    // Landing smoke uncovers the map around itself for the player, if it was really placed. The
    // radius is divided by 256 to turn coordinate units into cells, so 1024 would reveal 4 cells.
    if (Class->Type == ANIM_SMOKE_LAND && PlayerPtr != nullptr && !IsInLimbo) {
        Map.Reveal_Area(Cell_Of_Coord(coord), Rules.DropZoneRadius / 256, PlayerPtr, false);
    }
    // The product is cut to 8 bits and then raised to at least 1. A type with 65535 passes gets
    // 255, one with 255 passes asked for twice gives 510 and so 254, and a type with 0 passes
    // plays one. A loops argument below 1 counts as 1.
    int passes = uint8_t(Class->Loops * (loops > 1 ? loops : 1));
    Loops = uint8_t(passes < 1 ? 1 : passes);
    if (Delay == 0) Start();
}

AnimClass::~AnimClass()
{
    // Outside a running game the map and the carrier are left alone and the references are simply
    // dropped.
    if (GameRunning) {
        ObjectClass* object = Carrier();
        if (object != nullptr) {
            // The removal comes while Object is still set, because Display_Layer answers from it
            // and the animation has to leave the layer it was submitted to.
            Map.Remove(this, Display_Layer());
            bool others = false;
            for (int position = 0; position < Anims.Count() && !others; ++position) {
                AnimClass* anim = Anims.Active_Ptr(position);
                // This animation still names the carrier at this point, so it must be left out of
                // the search or it would count as another rider.
                others = anim != this && anim->IsActive && anim->Object == Object;
            }
            // The carrier is told that its fire is out by its last rider alone; with two fires on
            // it, deleting the first skips this call.
            if (!others) object->Fire_Out();
            object->Mark_On_Map(MARK_OVERLAP_UP);
            object->IsAnimAttached = 0;
            object->Mark_On_Map(MARK_OVERLAP_DOWN);
            Coord = Coord_Add(object->Center_Coord(), Coord);
        }
        Object = TARGET_NONE;
        Limbo();
    }
    Object = TARGET_NONE;
    Class = QVPtr<AnimTypeClass>();
}

// Needs Class to be set already, so it is called after each change of type. It also restarts the
// stage timer, giving the first stage its full time.
void AnimClass::Take_Type_Rate()
{
    AnimTypeClass* type = Class.operator->();
    Fill_Stages(*type);
    // Types without the N flag keep their raw delay whatever the game speed option says.
    int rate = type->IsNormalized ? PlayerOptions.Normalize_Delay(type->Delay) : type->Delay;
    StageTimer = uint32_t(rate < 0 ? 0 : rate);
    Rate = rate;
}

ObjectClass* AnimClass::Carrier() const { return Object == TARGET_NONE ? nullptr : As_Object(Object); }

const ObjectTypeClass& AnimClass::Type_Class() const
{
    // An animation made bare (with no type) has none to give.
    return *Class.operator->();
}

COORDINATE AnimClass::Center_Coord() const
{
    ObjectClass* object = Carrier();
    if (object != nullptr) return Coord_Add(object->Target_Coord(), Coord);
    return Coord;
}

// A carried animation is in the ground layer whatever its type says. As the answer changes with
// Object, the map removal has to come before Object changes and the submission after it.
LayerType AnimClass::Display_Layer() const
{
    if (Object != TARGET_NONE) return LAYER_GROUND;
    if (Class.Is_Valid() && Class->IsGroundLayer) return LAYER_GROUND;
    return LAYER_AIR;
}

// The Y offsets decide the order against other objects in the layer. A carried animation sorts one
// unit past its carrier, so the two keep their order as the carrier moves.
COORDINATE AnimClass::Sort_Coord() const
{
    ObjectClass* object = Carrier();
    if (object != nullptr) return Coord_Add(object->Sort_Coord(), XY_Coord(0, 1));
    if (Class.Is_Valid()) {
        // Tested before the ground-layer case because this type has the G flag too and would
        // otherwise get 149. Adding -255 as a 16-bit number works by wrapping: Y 1000 + 65281 is
        // 66281, which leaves 745.
        if (Class->Type == ANIM_MOVE_FLASH) return Coord_Add(Center_Coord(), XY_Coord(0, uint16_t(-255)));
        if (Class->IsGroundLayer || Class->Type == ANIM_SMOKE_LAND) return Coord_Add(Center_Coord(), XY_Coord(0, 149));
    }
    return Coord;
}

const int16_t* AnimClass::Occupy_List(bool) const { return EmptyCellList; }

const int16_t* AnimClass::Redraw_Cell_List() const
{
    // A doomed animation gives an empty list, so code that needs its cells redrawn must ask before
    // IsToDelete is set.
    if (IsToDelete || !Class.Is_Valid()) return EmptyCellList;
    if (Class->Type == ANIM_ATOM_BLAST) return AtomRedrawList;
    return Overlap_Cell_List(Center_Coord(), Class->Size);
}

bool AnimClass::Mark_On_Map(MarkType mark)
{
    // When the base class refuses the mark, no cells are refreshed and the refusal is passed on.
    if (!ObjectClass::Mark_On_Map(mark)) return false;
    Map.Refresh_Cells(Cell_Of_Coord(Center_Coord()), Redraw_Cell_List());
    return true;
}

void AnimClass::Detach(uint32_t target, bool everything)
{
    ObjectClass::Detach(target, everything);
    // Object is cleared after Map.Remove, since the layer depends on it. The animation is not
    // deleted here but marked, and its next Per_Tick_Logic call frees it.
    if (everything && Object != TARGET_NONE && target == Object) {
        Map.Remove(this, Display_Layer());
        Object = TARGET_NONE;
        IsToDelete = 1;
        Mark_On_Map(MARK_LIFT);
    }
}

// Expects Coord to be a map position, so the animation must not be riding on something already: a
// second call would subtract a second aim point from what is by then an offset.
void AnimClass::Attach_To(ObjectClass* object)
{
    if (object == nullptr) return;
    object->Mark_On_Map(MARK_OVERLAP_UP);
    object->IsAnimAttached = 1;
    object->Mark_On_Map(MARK_OVERLAP_DOWN);
    bool placed = !IsInLimbo;
    // Taken out under the old layer and submitted again under the new one, with Object set in
    // between. An air animation such as FBALL1 moves to the ground layer this way.
    if (placed) Map.Remove(this, Display_Layer());
    Object = As_Target(object);
    if (placed) Map.Submit(this, Display_Layer());
    // From here Center_Coord adds the carrier's aim point back, so the picture stays where it was
    // and then moves with the carrier.
    Coord = Coord_Sub(Coord, object->Target_Coord());
}

void AnimClass::Detach_From_Object(ObjectClass* object)
{
    if (object == nullptr) return;
    TARGET target = As_Target(object);
    for (int position = 0; position < Anims.Count(); ++position) {
        AnimClass* anim = Anims.Active_Ptr(position);
        // With 0 passes left, Per_Tick_Logic measures the current pass against Stages instead of
        // LoopEnd. A BURN-S at stage 40 thus runs on past 62 to the end of its shape instead of
        // going back to 30.
        if (anim->IsActive && anim->Object == target) anim->Loops = 0;
    }
}

void AnimClass::Clear_All() { Anims.Release_All(); }

// Moves the animation on by one call, at most one stage. It may delete the object on several
// paths, so each delete is followed by a return and a caller must not touch the animation
// afterwards without checking it.
void AnimClass::Per_Tick_Logic()
{
    Map.Refresh_Cells(Cell_Of_Coord(Center_Coord()), Redraw_Cell_List());

    // Stands before the deletion test so that smoke with a building on its cell goes in this same
    // call.
    if (Class.Is_Valid() && Class->Type == ANIM_SMOKE_LAND) {
        CELL cell = Cell_Of_Coord(Center_Coord());
        if (Map.Is_Valid_Cell(cell) && Map[cell].Building_Here() != nullptr) IsToDelete = 1;
    }
    if (IsToDelete || !Class.Is_Valid()) {
        delete this;
        return;
    }
    // The first call is used up here, so a delay of 3 is counted down on calls two to four and
    // Start runs on the fourth.
    if (IsBrandNew) {
        IsBrandNew = 0;
        return;
    }
    if (Delay != 0) {
        if (--Delay == 0) Start();
        return;
    }

    Mark_On_Map(MARK_REDRAW);

    // A Rate of 0 holds the animation on its present stage for good; otherwise nothing below runs
    // until the stage timer has run out.
    if (StageTimer.Value() != 0 || Rate == 0) return;
    ++Stage;
    StageTimer = uint32_t(Rate);

    const AnimTypeClass* type = Class.operator->();
    ObjectClass* object = Carrier();
    if (object != nullptr && type->Damage.Raw() != 0) {
        // Damage is collected in 256ths of a point. A type dealing 1/32 a stage adds 8 each time,
        // so its carrier loses one point every 32 stages.
        int accum = Accum.Raw() + type->Damage.Raw();
        if (accum >= 256) {
            // Rounds to the nearest whole point and keeps the rest: 280 deals 1 and leaves 24.
            // Rounding up can overshoot, as 400 would deal 2 and leave -112, so a negative rest is
            // set to 0 before it goes into the unsigned raw value.
            int damage = (accum + 128) >> 8;
            accum -= damage << 8;
            if (accum < 0) accum = 0;
            Accum = FixedClass::From_Raw(uint16_t(accum));
            if (object->Take_Damage(damage, 0, WARHEAD_BURN, nullptr, false) == DAMAGE_DESTROYED) {
                delete this;
                return;
            }
        } else {
            Accum = FixedClass::From_Raw(uint16_t(accum));
        }
    }

    // Biggest counts shape frames, not stages, so Start is added: type 26 starts at frame 126 and
    // meets its 130 at stage 4. A Biggest of 0 is left out because Start has already run Middle
    // for it.
    if (type->Biggest != 0 && type->Start + Stage == type->Biggest) {
        Middle();
        // The effects may have ended this animation, so its slot is checked before anything else
        // in it is used.
        if (!IsActive) return;
    }

    // The last pass runs to Stages and earlier ones to LoopEnd. BURN-S with 4 passes shows stages
    // 0 to 61, then 30 to 61 twice, and finally goes from 30 to the end of its shape.
    bool pass_over = Loops <= 1 ? Stage >= type->Stages : Stage >= type->LoopEnd - type->Start;
    if (!pass_over) return;
    // Loops is unsigned and may be 0 after Detach_From_Object; without the test it would wrap to
    // 255 and the animation would go on.
    if (Loops > 0) --Loops;
    if (Loops > 0) {
        Stage = type->LoopStart;
        return;
    }
    if (type->ChainTo == -1 || AnimTypeClass::Type_By_Index(type->ChainTo) == nullptr) {
        delete this;
        return;
    }
    // The same object takes on the next type, so its place, carrier and house carry over. Type 24
    // becomes 23, then 22, then 18, which has no successor and is deleted at its end.
    Class = AnimTypeClass::Type_By_Index(type->ChainTo);
    IsToDelete = 0;
    Loops = uint8_t(Class->Loops);
    Accum = FixedClass();
    Take_Type_Rate();
    // The types that rows chain to all have a Start of 0, so the new type begins at stage 0.
    Stage = Class->Start;
    // Gives the new type its own sound, and runs Middle at once where its Biggest is 0, as when
    // type 53 turns into 14.
    Start();
}

void AnimClass::Start()
{
    Mark_On_Map(MARK_REDRAW);
    if (!Class.Is_Valid()) return;
    if (Class->Sound != VOC_NONE) Sound_Effect_At(Class->Sound, Coord, 1);
    // Per_Tick_Logic raises Stage before it compares, so frame 0 would be missed there; this call
    // covers those types.
    if (Class->Biggest == 0) Middle();
}

// Random numbers come from the scenario's SyncRandom, so the order and number of draws are part of
// the result: one draw more or less shifts every later number taken from it.
void AnimClass::Middle()
{
    if (!Class.Is_Valid()) return;
    const AnimTypeClass* type = Class.operator->();
    COORDINATE centre = Center_Coord();
    CELL cell = Cell_Of_Coord(centre);
    RandomClass& random = CurrentScenario.SyncRandom;

    if (type->Type == ANIM_ATOM_BLAST) Do_Atom_Damage(OwnerHouse, cell);

    if (type->IsScorcher) {
        // The smudge comes first: a full heap draws no number.
        // The mark lays itself into its cell and is gone.
        new SmudgeClass(random.Range(SMUDGE_SCORCH_FIRST, SMUDGE_SCORCH_LAST), centre, -1);
    }
    if (type->IsCraterForming) {
        // Forming a crater also takes ore from the cell, which is skipped when the cell is not on
        // the map.
        if (Map.Is_Valid_Cell(cell)) Map[cell].Take_Ore(ATOM_ORE_TAKEN);
        new SmudgeClass(SMUDGE_CRATER, centre, -1);
    }

    // Napalm leaves up to three fires: a small one near the centre, then a small and a medium one,
    // each on a 50 in 100 chance. The chance is rolled even when the heap is full, but then no
    // passes or place are drawn.
    if (type->Type >= ANIM_NAPALM1 && type->Type <= ANIM_NAPALM3) {
        // Each fire's passes and place are drawn only once its slot is had.
        auto spread = [&](int distance, int fire) {
            // The constructor gets its number from Anims.ID(this), so the object has to be built
            // inside a slot of this heap.
            void* slot = Anims.Alloc();
            if (slot == nullptr) return;
            int passes = random.Range(1, 2);
            COORDINATE at = Scatter_Coord(centre, distance, false);
            CELL at_cell = Cell_Of_Coord(at);
            if (Map.Is_Valid_Cell(at_cell)) at = Map[at_cell].Closest_Free_Spot(at, true);
            ::new (slot) AnimClass(fire, at, 0, passes);
        };
        spread(64, ANIM_FIRE_SMALL);
        if (random.Range(0, 99) < 50) spread(160, ANIM_FIRE_SMALL);
        if (random.Range(0, 99) < 50) spread(112, ANIM_FIRE_MED);
    }

    // Medium and big fires add one small fire at their centre. With no delay it runs its own Start
    // and Middle inside its constructor, and the nesting stops there because the small type is not
    // tested for here.
    if (type->Type == ANIM_FIRE_MED || type->Type == ANIM_FIRE_BIG) {
        void* slot = Anims.Alloc();
        if (slot != nullptr) {
            AnimClass* fire = ::new (slot) AnimClass(ANIM_FIRE_SMALL, centre, 0, random.Range(1, 2));
            ObjectClass* object = Carrier();
            // There is a carrier only when this fire started after being attached, through a delay
            // or a chain. Called from the constructor, Object is still empty and the small fire
            // stays on the map by itself.
            if (object != nullptr) fire->Attach_To(object);
        }
    }
}

TechnoClass* AnimClass::House_Source(int house)
{
    TechnoClass* source = nullptr;
    if (house != 255) {
        for (int index = 0; index < Logic.Count(); ++index) {
            ObjectClass* object = Logic[index];
            RTTIType kind = object->What_Am_I();
            // The filter has to come before the cast below, which is valid just for these five
            // kinds.
            if (kind != RTTI_BUILDING && kind != RTTI_UNIT && kind != RTTI_INFANTRY && kind != RTTI_VESSEL &&
                kind != RTTI_AIRCRAFT) {
                continue;
            }
            if (object->Owner() != house) continue;
            // Each match replaces the one before, so the last in the list wins unless a silo ends
            // the search early.
            source = static_cast<TechnoClass*>(object);
            if (kind == RTTI_BUILDING && static_cast<BuildingClass*>(object)->Class->ID == BUILDING_MSLO) break;
        }
    }
    return source;
}

// The source may be null when the house has nothing left. In a normal game the full damage reaches
// 4 cells; in other session types a fifth of it reaches 3, so 1000 would become 200.
void AnimClass::Do_Atom_Damage(int house, CELL cell)
{
    TechnoClass* source = House_Source(house);

    bool single = Session.Type == GAME_NORMAL;
    int damage = single ? Rules.AtomDamage : Rules.AtomDamage / 5;
    int radius = single ? 4 * 256 : 3 * 256;
    // The fade to white comes before the damage and the game palette returns after the shake, so
    // the blast does its work behind the white screen.
    if (single) WhitePalette.Set_Gradually(30, Background_Service);
    Damage_Area(Cell_Center_Coord(cell), uint16_t(radius), damage, source, WARHEAD_BURN);
    Shake_Screen(3);
    if (single) GamePalette.Set_Gradually(30, Background_Service);
}

bool AnimClass::Render(bool forced)
{
    if (Delay != 0) return false;
    CELL cell = Cell_Of_Coord(Center_Coord());
    // On a fully visible cell the animation asks to be redrawn at each render, even if no stage
    // has passed.
    if (Map.Is_Valid_Cell(cell) && Map[cell].IsFullyVisible) NeedsRedraw = 1;
    return ObjectClass::Render(forced);
}

void AnimClass::Draw_At(int x, int y, int window) const
{
    if (IsInvisible || !Class.Is_Valid() || Class->ImageData == nullptr) return;
    const uint8_t* ghost = nullptr;
    if (Class->IsWhiteTrans) {
        ghost = WhiteTranslucentTable;
    } else if (Class->IsTranslucent) {
        ghost = TranslucentTable;
    }
    // Replaces whatever table the flags chose, so it has to come after them. Where a type has both
    // flags, white translucency wins over the plain kind.
    if (Class->Type == ANIM_ATOM_BLAST) ghost = ShadowTable;
    // A table the theater has not built yet leaves the picture plain.
    uint32_t flags = SHAPE_CENTER | 0x10 | (ghost != nullptr ? SHAPE_GHOST : 0);
    // Start picks the facing within a shared shape: type 40 starts at 6 and has 6 stages, so it
    // shows frames 6 to 11.
    Draw_Shape_Frame(Class->ImageData, Class->Start + Stage, x, y, window, flags, nullptr, ghost, 0, 256);
}

// The order and widths here are the layout of the saved record, for reading and writing alike. A
// field added or widened needs the 34 in ANIM_RECORD_SIZE to grow with it.
void AnimClass::Walk(RecordWalker& w)
{
    ObjectClass::Walk(w);
    w.Int("Stage", Stage, 4);
    Walk_Countdown(w, "StageTimer", StageTimer);
    w.Int("Rate", Rate, 4);
    w.Int("Class", Class.ID, 1, 0, ANIM_COUNT - 1);
    w.Target("Object", Object);
    w.Int("OwnerHouse", OwnerHouse, 1);
    w.Int("Loops", Loops, 1);
    // Writer and reader must agree on the bit places: a doomed and invisible animation is saved as
    // 1 + 4 = 5.
    w.Bits(
        "Flags", [&] { return uint32_t(IsToDelete) | uint32_t(IsBrandNew) << 1 | uint32_t(IsInvisible) << 2; },
        [&](uint32_t v) {
            IsToDelete = v & 1;
            IsBrandNew = (v >> 1) & 1;
            IsInvisible = (v >> 2) & 1;
        },
        4);
    w.Int("Delay", Delay, 4);
    uint16_t accum = Accum.Raw();
    w.Int("Accum", accum, 2);
    // The value passes through a local copy, which is put back just when reading, so saving leaves
    // Accum untouched.
    if (w.Is_Reading()) Accum = FixedClass::From_Raw(accum);
}

// Checks the loaded references, so the type heap has to be filled and the possible carriers
// restored before it runs.
void AnimClass::Decode_Pointers()
{
    ObjectClass::Decode_Pointers();
    if (AnimTypeClass::Type_By_Index(Class.ID) == nullptr) {
        Decode_Failed("Class", Build_Target(RTTI_ANIMTYPE, uint32_t(Class.ID)));
    }
    // It rides only on an object that is there.
    if (Object != TARGET_NONE && As_Object(Object) == nullptr) Decode_Failed("Object", Object);
}
