// The layer of the screen chain for the sidebar below the radar: its frame,
// the repair, sell and map buttons and two build strips, buildings on the
// left and everything else (infantry, vehicles, aircraft, ships, special
// weapons) on the right. An icon shows its production with a clock; a click
// on it becomes a production event for the player's house, so the strips
// change only what this machine shows and hears.
#pragma once

#include <cstdint>
#include <string>

#include "display/power.h"
#include "library/timer.h"
#include "model/abstract.h"
#include "ui/button.h"

class FactoryClass;

// The strip entries' kind for a special weapon (no object kind uses it).
constexpr int RTTI_SPECIAL = 19;
// The special weapons a strip can show, and what a strip holds.
constexpr int STRIP_SPECIALS = 9;
constexpr int STRIP_MAX_BUILDABLES = 75;
constexpr int STRIP_ROWS = 4;
constexpr int STRIP_ICON_WIDTH = 64;
constexpr int STRIP_ICON_HEIGHT = 48;
// The IDs of the sidebar's buttons.
constexpr int SIDEBAR_REPAIR_ID = 101;
constexpr int SIDEBAR_SELL_ID = 103;
constexpr int SIDEBAR_MAP_ID = 105;
constexpr int STRIP_UP_ID = 200;
constexpr int STRIP_DOWN_ID = 210;
constexpr int STRIP_SELECT_ID = 220;
// The window icons are clipped to.
constexpr int SIDEBAR_WINDOW = 4;

// The shapes of the strips: the clock and the special weapons' icons.
extern const void* ClockShapes;
extern const void* SpecialIcons[STRIP_SPECIALS];
// The clock's shading: colour 3 of a clock frame darkens what is under it.
// Built for the theater last set (none at start).
extern uint8_t ClockTable[2 * 256];
// The sidebar's frame pieces and the strips' frame.
extern const void* SidePieces[3];
extern const void* StripShapes;

class StripClass {
public:
    // One icon of a strip: the type or special weapon, its kind, and the
    // factory building it (heap index, -1 none).
    struct BuildType {
        int32_t BuildableID = 0;
        uint8_t BuildableType = 0;
        int32_t Factory = -1;
    };

    // An icon's button: its column and row.
    class SelectButtonClass : public ControlClass {
    public:
        SelectButtonClass();
        void Set_Owner(StripClass* strip, int row);
        bool Do_Action(uint32_t flags, int& key) override;
        StripClass* Strip = nullptr;
        int Row = 0;
    };

    StripClass(int x, int y);
    StripClass(const StripClass&) = delete;
    StripClass& operator=(const StripClass&) = delete;

    // Loads the clock and the special icons.
    void One_Time(int id);
    // Empties the strip.
    void Init_Clear();
    // The strip's buttons, set up for its column.
    void Init_IO(int id);
    // The frame shape by the player's side.
    void Reload_Shapes();
    // The clock's shading for the theater (rebuilt only for a new one).
    void Init_Theater(int theater);
    // Adds the strip's buttons to the screen's list, or takes them out.
    void Activate();
    void Deactivate();

    // Appends an entry (no factory), announcing it outside scenario set-up;
    // false when the strip is full or holds it already.
    bool Add(int kind, int id);
    // Asks for a scroll step; false when the strip cannot move that way.
    bool Scroll(bool up);
    void Flag_To_Redraw();
    // One frame: its buttons' keys, scrolling, the factories' progress and
    // completion. True when the strip wants to be drawn again.
    bool AI(int& key, int x, int y);
    void Draw_It(bool complete);
    // Drops the entries nothing of the player's house can build any more;
    // true when any went.
    bool Recalc();
    // Takes the factory's links off its entries (only the links: the house
    // refunds); true when any was.
    bool Abandon_Production(int factory);
    // The first entry of the kind and id takes the factory; false when none
    // matches.
    bool Factory_Link(int factory, int kind, int id);

    // Whether an entry would be refused by Add: a kind outside the table, a
    // special weapon past the table, a type that does not exist.
    static bool Is_Valid_Entry(int kind, int id);
    // The type an entry shows, null for a special weapon or none.
    static const class TechnoTypeClass* Entry_Type(const BuildType& entry);

    // The column's 728 bytes of the saved map record.
    void Walk(RecordWalker& w);
    // A loaded strip: at most 75 entries, the top row inside them, every
    // entry one Add would take, and every link a factory of the player's
    // house; false and why otherwise. Run once the factories are loaded.
    bool Check_Loaded(std::string& error) const;

    int32_t FlashCount = 0;
    CountdownClass<FrameTickSource> FlashTimer{0};
    int32_t FlashRate = 0;
    int32_t X;
    int32_t Y;
    int32_t ColumnID = 0;
    uint8_t ColumnRedraw : 1;
    uint8_t IsBuilding : 1;
    uint8_t ScrollingDown : 1;
    uint8_t IsScrolling : 1;
    int32_t FlashIndex = -1;
    int32_t TopIndex = 0;
    int32_t Scroller = 0;
    int32_t Slid = 0;
    int32_t BuildableCount = 0;
    BuildType Buildables[STRIP_MAX_BUILDABLES];

    ShapeButtonClass UpButton;
    ShapeButtonClass DownButton;
    SelectButtonClass SelectButton[STRIP_ROWS];

private:
    void Click(int row, uint32_t flags);
    FactoryClass* Entry_Factory(const BuildType& entry) const;
};

// The sidebar's own gadgets.
class SidebarAreaClass : public GadgetClass {
public:
    SidebarAreaClass();
    bool Do_Action(uint32_t flags, int& key) override;
};
extern ShapeButtonClass RepairButton;
extern ShapeButtonClass SellButton;
extern ShapeButtonClass MapButton;
extern SidebarAreaClass SidebarArea;

class SidebarClass : public PowerClass {
public:
    SidebarClass();

    void Init_Once() override;
    void Clear_State() override;
    void Init_Buttons() override;
    void Set_Theater(int theater) override;
    // Outside the editor the sidebar shows; the strips step, the buttons
    // act; then the layers below.
    void Update(int& key, int x, int y) override;
    // The layers below (power bar, radar), then the frame, strips and
    // buttons as flagged.
    void Draw_Layer(bool complete) override;
    void Refresh_Cells(CELL cell, const int16_t* list) override;
    bool Is_Sidebar_Shown() const override { return SidebarShown; }

    // -1 toggles, 0 hides, 1 shows; the state before.
    bool Activate(int control);
    // A new icon for the kind (buildings left, the rest right); false when
    // refused, in the editor, or held already.
    bool Add(int kind, int id);
    // The house's factory starts on an icon; false when none matches.
    bool Link_Factory(int factory, int kind, int id);
    bool Link_Factory(FactoryClass* factory, int kind, int id);
    // The entries linked to the factory lose their link.
    void Abandon_Production(int kind, int factory);
    void Abandon_Production(int kind, FactoryClass* factory);
    // Drops the icons nothing can build any more.
    void Recalc();
    // Both strips are drawn again (a production was held).
    void Flag_Strips_To_Redraw()
    {
        Column[0].Flag_To_Redraw();
        Column[1].Flag_To_Redraw();
    }
    // Column -1 scrolls both; "SCOLDY1" when none could.
    bool Scroll_Strips(bool up, int column);
    // The frame pieces and strips by the player's side (also after a load).
    void Reload_Side_Shapes();
    // The strip that takes a kind.
    static int Which_Column(int kind) { return kind == RTTI_BUILDING || kind == RTTI_BUILDINGTYPE ? 0 : 1; }

    // The layer's 1460 bytes of the saved map record.
    void Walk(RecordWalker& w);
    // Both loaded strips (see StripClass::Check_Loaded).
    bool Check_Loaded_Strips(std::string& error) const;

    StripClass Column[2];
    uint32_t SidebarShown : 1;
    uint32_t SidebarRedraw : 1;
    uint32_t OwnsBuildings : 1;
    uint32_t SidebarBit3 : 1;
    uint32_t SidebarBit4 : 1;
};
