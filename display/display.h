// The tactical display layer of the screen chain: the view onto the
// playfield, the three object layers drawn over the cells, which cells must
// be drawn again, the shroud, and the map part of scenario files.
#pragma once

#include <cstdint>

#include "display/map.h"
#include "model/layer.h"
#include "model/vector.h"

class INIClass;
class MixArchiveClass;
class ObjectClass;
class ObjectTypeClass;
enum ActionType : int8_t;

// The three object layers: 0 ground (kept sorted), 1 air, 2 top.
extern LayerClass DisplayLayers[LAYER_COUNT];
// One bit a cell: set while the cell must be drawn on the next draw.
extern BitVectorClass CellRedraw;
// The placement squares ("TRANS.ICN") and the flag ("FLAGFLY.SHP").
extern const void* TransIcons;
extern const void* FlagShapes;
// The colour tables the view is drawn through, all rebuilt in place from
// the game palette when a theater is set up (Build_Theater_Tables); null
// before the first theater (the pictures are then drawn plainly).
// Ghost sets for effects: the translucent set of smoke and fire (thirteen
// colours), the white translucent set (one colour) and the shadow set that
// overlays, flags and ground shadows darken the ground through.
extern const uint8_t* TranslucentTable;
extern const uint8_t* WhiteTranslucentTable;
extern const uint8_t* ShadowTable;
// The set of the four greys, each tinting toward itself; the translucency
// set whose shadow colour shows the ground unchanged in shade (rotors).
extern const uint8_t* GreyFadingTables;
extern const uint8_t* TranslucencyTables;
// Single tables into the translucent colours: toward white, and a dim one
// toward black (the theater's shade toward black is the shape drawer's
// default fading table).
extern const uint8_t* LightTranslucentTable;
extern const uint8_t* DimTranslucentTable;
// Makes every table above and below from the game palette for the theater.
void Build_Theater_Tables(int theater);
// A layer's span of the saved map record that it keeps no state in yet:
// written as size zeros, read back and dropped.
void Walk_Reserved_Bytes(RecordWalker& w, const char* name, int size);
// The shroud-edge shapes ("SHADOW.SHP", a loose file in the current
// directory first), null until Init_Once finds sound ones.
extern const void* ShadowShapes;
// The open archive of the current theater.
extern MixArchiveClass* TheaterArchive;
// The fading set that draws the shroud edges, made with the tables above.
extern uint8_t* ShroudTable;
// Views of the debug and editor kinds: each cell drawn with its number and
// zone in place of its ground; the editor's passability tint.
extern bool DebugCellInfo;
extern bool EditorPassability;
// The passability tints of the editor, from the theater's palette: toward
// colour 8 (no way through), colour 3 (fast going) and colour 5 (the
// rest).
enum { TINT_BLOCKED, TINT_FAST, TINT_SLOW, TINT_COUNT };
extern uint8_t PassabilityTints[TINT_COUNT][256];
// While set, an object that is selected or given an order answers with its
// voice; the commands that go through a group let only the first one speak.
extern bool SelectionVoiceOn;
// How the order being given moves the group: as a formation, with the
// group's speed class and top speed (the mouse's order handling sets them).
extern bool FormMove;
extern uint8_t FormSpeed;
extern uint8_t FormMaxSpeed;
// The colour tables objects are drawn with, from the theater's palette:
// the shadow sets of ground and airborne bodies, the darkening table (cloak
// shimmer, behind the health bar) and the remap of invulnerable objects.
// Null until made; drawing then goes without that effect.
extern const uint8_t* ObjectShadowTable;
extern const uint8_t* AirShadowTable;
extern const uint8_t* DarkenTable;
extern const uint8_t* InvulnerableRemap;
// Set by the main loop and its hot keys while the game screen is in a state
// that must not draw the electric bolts; 0 normally.
extern int ScreenStateByte;

class DisplayClass : public MapClass {
public:
    DisplayClass();

    void Init_Once() override;
    void Clear_State() override;
    // The root's, then the map's gadget joins the screen's (not in the
    // editor).
    void Init_Buttons() override;
    void Set_Theater(int theater) override;
    void Draw_Layer(bool complete) override;
    // A band dragged out of the view ends there, as if released at its edge.
    void Update(int& key, int x, int y) override;
    bool Decode_Pointers() override;

    // Reads [Map], [Waypoints], [CellTriggers] and [MapPack]. A [Map] or
    // pack that cannot be used refuses the scenario (false), with a message
    // naming the section; a bad waypoint or cell trigger entry is skipped
    // with a message.
    virtual bool Read_Scenario_Section(INIClass& ini);
    // Writes the four sections back; what the reader reads.
    void Write_Map_Sections(INIClass& ini) const;
    bool Map_Cell(CELL cell, HouseClass* house) override;
    // Asks for a help text at a place (text 0 removes it); the help layer
    // shows it, the tactical layer has none.
    virtual void Help_Text(int /*text*/, int /*x*/ = -1, int /*y*/ = -1, int /*color*/ = 14, bool /*quick*/ = false) {}
    // The cell under a screen pixel; -1 outside the view.
    virtual CELL Click_Cell(int x, int y) const;
    // Moves the view a distance (leptons) in a facing, bent along the
    // playfield edge it touches; the distance becomes what could be moved.
    // False when nothing moves; with really false only whether it could.
    virtual bool Scroll_Map(int facing, int& distance, bool really);
    virtual void Set_View_Dimensions(int x, int y, int width = -1, int height = -1);
    virtual void Set_Tactical_Position(COORDINATE coord);
    virtual void Mark_Cell_For_Redraw(CELL cell);
    // Marks the listed cells around a cell (offsets ended by REFRESH_EOL;
    // a leading 32766 skipped) that lie in the playfield.
    virtual void Refresh_Cells(CELL cell, const int16_t* list);

    // Puts an object into one of the layers (sorted into the ground layer)
    // and takes it out again.
    bool Submit(ObjectClass* object, LayerType layer);
    void Remove(ObjectClass* object, LayerType layer);
    bool In_View(CELL cell) const
    {
        if (cell < 0 || cell >= MAP_CELL_TOTAL) return false;
        int x = (cell & 127) * 256 - (Coord_X(TacticalCoord) & 0xFF00);
        int y = ((cell >> 7) & 127) * 256 - (Coord_Y(TacticalCoord) & 0xFF00);
        return x >= 0 && x <= TacLeptonWidth + 255 && y >= 0 && y <= TacLeptonHeight + 255;
    }
    bool Is_Cell_Marked(CELL cell) { return CellRedraw.Length() > 0 && CellRedraw.Is_True(unsigned(cell)); }
    // The pixel offset of a coordinate from the view's corner; false when it
    // is 0 or more than two cells off the view.
    bool Coord_To_Pixel(COORDINATE coord, int& x, int& y) const;
    // Cuts the segment between two coordinates down to its part inside the
    // tactical view (both ends moved onto it); false, with the ends left as
    // they were, when no part of it lies in the view.
    bool Clip_Line_To_View(COORDINATE& start, COORDINATE& end) const;
    COORDINATE Pixel_To_Coord(int x, int y) const;
    ObjectClass* Cell_Object(CELL cell, int x = 0, int y = 0) const;
    COORDINATE Closest_Free_Spot(COORDINATE coord, bool any = false) const;
    bool Spot_Unoccupied(COORDINATE coord) const;
    // The cells under a help text at a pixel, as offsets from the view's
    // top-left cell ended by REFRESH_EOL (a leading 32766 when the text
    // reaches the view's right edge). A text too wide for the list gives
    // no list (null): the caller then redraws the whole view.
    const int16_t* Text_Overlap_List(const char* text, int x, int y) const;
    // Home and the view bookmarks become the average cell of the player's
    // objects on the map, and the view is placed there.
    void Center_On_Player_Forces();
    // Centres the view on the coordinate, or for 0 on the selected objects.
    void Center_Map(COORDINATE coord = 0);
    // A cell where an arriving object can appear: on the map's edge of the
    // playfield side nearest the waypoint (-1: the edge given, 0 top, 1
    // right, 2 bottom, 3 left, at a random place), clear for the movement
    // kind with a clear inward neighbour; the start cell when none is.
    CELL Calculated_Entry_Cell(int edge, int ignored, int waypoint, int speed) const;
    void Unmap_Cell(CELL cell);
    void Regrow_Shroud();
    // The player's own discovered combat objects of the ground layer (and
    // allied buildings while the rules let allies reveal) look around again.
    void Look_Around_All();
    int Shroud_Edge(CELL cell) const;

    // The record of this layer, after the map's.
    void Walk(RecordWalker& w);

    // The mouse over the view: the action the selection (or, with nothing
    // selected, the display) takes on a cell and the object in it, and what
    // each kind of input does with it.
    ActionType Mouse_Action(CELL cell, bool shrouded, ObjectClass* object) const;
    void On_Left_Up(CELL cell, bool shrouded, ObjectClass* object, ActionType action, bool small);
    void On_Left_Press(int x, int y);
    void On_Left_Held(int x, int y);
    void On_Left_Release(CELL cell, int x, int y, ObjectClass* object, ActionType action, bool small);
    void On_Right_Press();
    // Selects the player's objects whose centres lie between two corners
    // (offsets from the view's corner, inclusive).
    void Select_These(COORDINATE corner1, COORDINATE corner2);
    // The placement footprint (offsets ended by REFRESH_EOL, null none) and
    // the cell it follows (-1: under the mouse); the previous cell returned.
    void Set_Cursor_Shape(const int16_t* list);
    CELL Set_Cursor_Pos(CELL cell = -1);
    bool Passes_Proximity_Check(const ObjectTypeClass* type) const;
    // -1 toggles, 0 off, 1 on.
    void Sell_Mode_Control(int mode);
    void Repair_Mode_Control(int mode);
    // The player's next or previous selectable object of the ground layer
    // after or before the one given (the first or last for null).
    ObjectClass* Next_Object(ObjectClass* current) const;
    ObjectClass* Prev_Object(ObjectClass* current) const;

    COORDINATE TacticalCoord = 0;
    int16_t TacLeptonWidth = 0;
    int16_t TacLeptonHeight = 0;
    CELL CursorCell = -1;
    int16_t CursorOffset = 0;
    const int16_t* CursorFootprint = nullptr;
    int32_t IsProximate = 0;
    ObjectClass* PendingObjectPtr = nullptr;
    const ObjectTypeClass* PendingObject = nullptr;
    int8_t PendingHouse = -1;
    int32_t TacPixelX = 0;
    int32_t TacPixelY = 0;
    COORDINATE DesiredTacticalCoord = 0;
    uint32_t IsDisplayRedraw : 1;
    uint32_t IsRepairMode : 1;
    uint32_t IsSellMode : 1;
    uint32_t IsBandBox : 1;
    uint32_t IsBandPending : 1;
    uint32_t IsShroudEdgePresent : 1;
    int8_t SpecialTargetMode = -1;
    int32_t BandX = 0;
    int32_t BandY = 0;
    int32_t BandNewX = 0;
    int32_t BandNewY = 0;

protected:
    void Jam_Cell(CELL cell, HouseClass* house) override;
    // After another house jammed around a cell, the player's objects whose
    // sight reaches into it see again what they still can.
    void Jammed_Around(CELL cell, HouseClass* house) override;
    void Unjam_Cell(CELL cell, HouseClass* house) override;
    void Redraw_Icons();
    void Mark_Footprint(CELL cell, bool on);
    // Takes up the desired view position: the page's picture that stays in
    // view moves with it and the uncovered strips are marked; a move past
    // the view's size makes the draw complete.
    void Move_View(bool& complete);
    void Mark_View_Rect(int left, int top, int right, int bottom);
    // The cells under every object to be drawn again are marked, and the
    // objects on those cells too.
    void Spread_Redraw();
    // The shroud over the marked cells of the view: edge shapes over
    // revealed cells that are not fully visible, black over unseen ones.
    void Redraw_Shadow();
};

// The shroud-edge frame for each mask of unrevealed neighbours.
extern const int8_t ShroudEdgeTable[256];
