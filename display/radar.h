// The layer of the screen chain for the radar window over the sidebar: a
// small map of what the player knows, one square of pixels a cell, in a
// close view (3 pixels a cell, following the tactical view) or the whole
// playfield; the view's position as corner brackets; clicks that move the
// view or give orders; switching on and off with its animations, jamming,
// the pulse, spied houses' statistics and the player list.
//
// The radar draws cell by cell into a picture it keeps: a cell whose
// contents change is queued and drawn at the next render (past a full
// queue a scan of the cells' flags finds the rest), a moved close view
// keeps its picture and draws only what it uncovered, a complete redraw
// draws again the squares of the cells that changed since they were drawn
// (and of every cell with a unit or a terrain object) and copies the rest,
// and only a zoom change, another player, map or theater, or other colour
// tables draw every cell.
#pragma once

#include <cstdint>
#include <functional>

#include "display/display.h"
#include "ui/gadget.h"

// The cells the radar draws again at the next render, at most.
constexpr int RADAR_PENDING_MAX = 400;
// Bytes of the saved map record the layer fills.
constexpr int RADAR_RECORD_SIZE = 901;

// The radar's gadget over its map area: left presses, holds, releases and
// rests and right presses, sticky. The sidebar puts it into the screen's
// list while the sidebar is shown.
class RadarGadgetClass : public GadgetClass {
public:
    RadarGadgetClass();
    bool Do_Action(uint32_t flags, int& key) override;
};
extern RadarGadgetClass RadarGadget;

// The shapes of the switching and jamming animation (42 frames), of the
// pulse (8) and of the window's frame (2), for the side the player's house
// acts like; null until loaded or when a file is missing.
extern const void* ActivationShapes;
extern const void* PulseShapes;
extern const void* FrameShapes;
// The radar's shapes forgotten (their archives are closed): the next draw
// looks them up again.
void Forget_Radar_Shapes();
// The next drawing of the radar draws every cell.
extern bool RadarFullRedraw;

class RadarClass : public DisplayClass {
public:
    RadarClass();

    // The window's geometry, then the layers below, then the gadget's
    // rectangle.
    void Init_Once() override;
    // The layers below; the radar off, not built, nothing queued, and with
    // a playfield the close view at the tactical view.
    void Clear_State() override;
    void Draw_Layer(bool complete) override;
    void Update(int& key, int x, int y) override;
    // The playfield; the radar's view is fitted to it in the zoom it has.
    void Set_Map_Dimensions(int x, int y, int width, int height) override;
    bool Map_Cell(CELL cell, HouseClass* house) override;
    // On the radar's map area: the cell under the pixel, -1 off the
    // picture; elsewhere the tactical view's answer.
    CELL Click_Cell(int x, int y) const override;
    void Refresh_Cells(CELL cell, const int16_t* list) override;
    void Set_Tactical_Position(COORDINATE coord) override;

    // -1 toggle, 0 switch off, 1 switch on (with their animations and
    // sounds while the sidebar is shown), 2 remove at once, 3 show at once,
    // 4 the radar is gone. Whether it was on before.
    bool Radar_Activate(int control);
    // The whole playfield can be shown at other than 3 pixels a cell.
    bool Can_Zoom() const;
    // Between the close and the whole view (always the close view where the
    // radar cannot zoom), the close view placed at the cell.
    void Toggle_Zoom(CELL cell);
    // The map button and its hot key: zoom, spied houses and the player
    // list in turn.
    void Cycle_Radar_Mode();
    void Flag_To_Redraw(bool names);
    // Shows the next house whose radar the player has spied on; false, back
    // to the map, when there is none after the one shown.
    bool Show_Next_Spied_House();
    // Asks for one cell to be drawn again at the next render.
    void Queue_Radar_Cell(CELL cell);
    bool Is_Radar_Active() const;
    bool Radar_Exists() const;
    bool Radar_Is_Jammed() const;
    void Start_Pulse();
    CELL Radar_View_Cell() const { return ViewCell; }
    // Whether the cell's square lies on the radar's picture (the column and
    // row just past the close view count; drawing skips them).
    bool Is_Cell_Shown(int cell) const;
    // 0 when the radar is off, the sidebar hidden or the pixel off the map
    // area; -1 on the map area but off the picture; 1 on the picture, the
    // pixel then turned into the cell's column and row when asked.
    int Radar_Hit_Test(int& x, int& y, bool convert) const;
    // The action of the radar's gadget.
    bool Radar_Action(uint32_t flags, int& key);
    // The sidebar, under which the radar sits, is on the screen. The
    // sidebar layer knows; below it the tactical view leaving the radar's
    // window free says so.
    virtual bool Is_Sidebar_Shown() const;

    // The layer's 901 bytes of the saved map record. Reading refuses a
    // record the radar could not draw from: a queue past its 400 cells or
    // naming cells off the map, a zoom below 1, a view or picture that
    // leaves the map or the map area.
    void Walk(RecordWalker& w);

    int32_t WindowX = 0;
    int32_t MapInsetX = 0;
    int32_t WindowY = 0;
    int32_t MapInsetY = 0;
    int32_t WindowWidth = 0;
    int32_t WindowHeight = 0;
    int32_t MapAreaWidth = 0;
    int32_t MapAreaHeight = 0;
    int32_t SpareWidth = 0;
    int32_t SpareHeight = 0;
    uint32_t RadarRedraw : 1;
    uint32_t OutlineRedraw : 1;
    uint32_t RadarBuilt : 1;
    uint32_t RadarOn : 1;
    uint32_t TurningOn : 1;
    uint32_t TurningOff : 1;
    uint32_t RadarJammed : 1;
    uint32_t Pulsing : 1;
    uint32_t Zoomed : 1;
    uint32_t ShowingNames : 1;
    uint32_t ShowingSpiedHouse : 1;
    int32_t PulseFrame = 0;
    int32_t OutlineGrow = 0;
    int32_t ActivationFrame = 0;
    int32_t ViewCellX = 0;
    int32_t ViewCellY = 0;
    int32_t ViewCellWidth = 0;
    int32_t ViewCellHeight = 0;
    int32_t ViewCell = 0;
    int32_t ImageOffsetX = 0;
    int32_t ImageOffsetY = 0;
    int32_t ImageWidth = 0;
    int32_t ImageHeight = 0;
    int32_t ZoomFactor = 0;
    uint8_t SpiedHouse = 0;
    int32_t PendingCount = 0;
    int16_t PendingCells[RADAR_PENDING_MAX] = {};

protected:
    void Jam_Cell(CELL cell, HouseClass* house) override;
    void Unjam_Cell(CELL cell, HouseClass* house) override;

private:
    uint32_t Radar_Bits() const;
    void Set_Radar_Bits(uint32_t bits);
    // The counts, factor and offsets of the zoom mode the radar is in.
    void Fit_View();
    void Place_Radar_View(CELL cell);
    // The cell's square drawn into the kept picture, then onto the page.
    void Draw_Radar_Cell(int cell);
    // The cell's square into the kept picture at (px, py), remembered as
    // what the key stands for (0: nothing, drawn again next time).
    void Draw_Square(int cell, int px, int py, uint64_t key);
    // The sonar pulse's next frame, over the map area only.
    void Draw_Pulse();
    struct BracketBox {
        int Left, Top, Right, Bottom;
    };
    // The brackets' rectangle in picture pixels for the view's cell, grown.
    BracketBox Bracket_Box(CELL at, int grow) const;
    void Visit_Bracket_Cells(CELL at, int grow, const std::function<void(CELL)>& visit) const;
    // Takes the brackets' marks off their cells before the picture changes.
    void Forget_Outline();
    // The brackets at the tactical view, drawn when they moved or forced;
    // the old ones erased by drawing their cells again, unless told the
    // page no longer shows them.
    void Draw_View_Outline(bool forced, bool erase = true);
    void Draw_Activation_Frame();
    bool Draw_Spied_House();
    void Draw_Names();
    void Load_Shapes();
    void Radar_Changed(bool was_on);
};
