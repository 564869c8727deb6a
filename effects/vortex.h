// The chronal vortex: one wandering swirl of the battlefield, 64 x 64 pixels,
// that opens somewhere on the map, drifts about, strikes nearby objects with
// lightning (every third strike damages), closes, rests unseen for a while
// and opens again, until it leaves for good. The vortex crate and the
// Chronosphere's blast start it; its logic runs once a frame from the logic
// pass, and the tactical view draws it as a distorted copy of the ground
// under it, through per-frame lookup tables ("HOLE%04d.lut") and sixteen
// shading tables of the theater ("TEMP_VTX.PAL", "SNOW_VTX.PAL",
// "INTR_VTX.PAL"). Its whole state is one 4,426-byte block of a saved game.
// Every random choice comes from the scenario's synchronised generator.
#pragma once

#include <cstdint>

#include "model/coord.h"
#include "model/target.h"

class ObjectClass;
class PaletteClass;
class PixelBufferClass;
class PipeClass;
class StrawClass;

enum VortexStateType : uint8_t {
    VORTEX_OPENING = 0,
    VORTEX_OPEN = 1,
    VORTEX_CLOSING = 2,
};

// The lookup tables: one file a drawn frame (17 opening, 16 open, 16
// closing), 64 x 64 entries of {source column, source row, shading level}.
constexpr int VORTEX_SIZE = 64;
constexpr int VORTEX_LUT_COUNT = 49;
constexpr int VORTEX_LUT_BYTES = VORTEX_SIZE * VORTEX_SIZE * 3;
constexpr int VORTEX_SHADES = 16;
// The work buffer the ground under the vortex is drawn into: 4 x 4 cells.
constexpr int VORTEX_BUFFER_SIZE = 96;
// The saved block.
constexpr int VORTEX_RECORD_SIZE = 4426;

class VortexClass {
public:
    VortexClass();
    ~VortexClass();
    VortexClass(const VortexClass&) = delete;
    VortexClass& operator=(const VortexClass&) = delete;

    // Starts the vortex around the coordinate (its area's corner 32 pixels
    // up and left of it), drifting a random way; nothing when it is active.
    void Appear(COORDINATE coord);
    // Ends a resting vortex at once; any other leaves after its cycle.
    void Disappear();
    // No vortex any more, at once (a new game starts without one).
    void Stop();
    // Makes the object the one struck next; null (or an object of a kind
    // that is no target) empties the target.
    void Set_Target(ObjectClass* object);
    // One frame of logic; nothing while the vortex is not active.
    void Per_Tick_Logic();
    // The tactical view's drawing: the cells under and around the vortex are
    // marked for redrawing at the start of every draw, and the vortex is
    // drawn after the cells and before the objects. Both do nothing while
    // the vortex is not active; a resting vortex is not drawn.
    void Redraw_Cells();
    void Render();
    // Loads (or builds and writes) the theater's shading tables; the
    // lightning's table is built in every call.
    void Setup_Remap_Tables(int theater);
    // The saved block: VORTEX_RECORD_SIZE bytes, little-endian, the target
    // and the work buffer written as 0. Loading refuses a short block (the
    // vortex is then stopped) and keeps neither target nor buffer.
    bool Save(PipeClass& pipe) const;
    bool Load(StrawClass& straw);
    void Encode(uint8_t* block) const;
    bool Decode(const uint8_t* block);

    bool Is_Active() const { return IsActive != 0; }
    // The centre of the area: 32 pixels right of and below Coord.
    COORDINATE Center_Coord() const;

    // Internal steps, open to the tests.
    void Drift();
    void Find_Target();
    void Zap_Target();
    void Hide();
    void Show();
    // Distorts the 64 x 64 area at (x, y) of a 96 x 96 pixel block through
    // a lookup table of VORTEX_LUT_BYTES bytes.
    void Distort_Area(uint8_t* pixels, int x, int y, const uint8_t* table) const;
    // Table[i]: the index nearest to colour i moved fraction / 256 of the
    // way toward colour "colour" (0, 96..103 and 255 stay themselves).
    static void Build_Fading_Table(const PaletteClass& palette, uint8_t* table, int colour, int fraction);

    // The record, in saved order.
    COORDINATE Coord = 0;
    int32_t FrameStep = 1;
    int32_t CycleFrame = 0;
    int32_t HalfTick = 0;
    VortexStateType VortexState = VORTEX_OPENING;
    uint8_t RemapTables[VORTEX_SHADES][256] = {};
    uint8_t ZapRemap[256] = {};
    uint32_t IsActive : 1;
    uint32_t IsLeaving : 1;
    uint32_t IsRestPending : 1;
    uint32_t IsResting : 1;
    int8_t LastTheater = -1;
    int32_t TargetFrame = 0;
    int32_t ZapCount = 0;
    TARGET Target = TARGET_NONE;
    int32_t TargetDistance = 0;
    int32_t RestFrame = 0;
    int32_t XSpeed = 0;
    int32_t YSpeed = 0;
    int32_t XDrift = 0;
    int32_t YDrift = 0;
    // What [General] of the rules sets: the reach of the target search in
    // whole cells, the largest drift speed and the damage of every third
    // strike.
    int32_t Range = 10;
    int32_t MaxSpeed = 10;
    int32_t Damage = 200;
    PixelBufferClass* RenderBuffer = nullptr;
};

extern VortexClass Vortex;
