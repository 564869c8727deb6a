/*
 * Runs a modal dialog over the title picture and turns mouse or keyboard input into a session
 * type. A pass of the loop puts back lost surfaces, services the background, redraws if asked, and
 * reads one input value. A click, Return or Escape becomes a button ID that goes through one
 * switch, which either ends the loop with a result or asks for a redraw and lets the player choose
 * again. The buttons are locals chained behind the serial button, and a table of pointers to them
 * gives the keyboard its order. Emptying a list box of owned texts is a separate helper.
 */
#include "ui/mptype.h"

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/palette.h"
#include "net/ipxmgr.h"
#include "net/serialhost.h"
#include "net/serialmenu.h"
#include "platform/timer.h"
#include "net/session.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/listbox.h"

namespace {

// The four IDs must stay consecutive, with serial lowest and Cancel highest: the input loop
// recognises a click by testing that range.
constexpr int SERIAL_ID = 100;
constexpr int SKIRMISH_ID = 101;
constexpr int NETWORK_ID = 102;
constexpr int CANCEL_ID = 103;
constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER;
constexpr int TXT_CAPTION = 186;
constexpr int TXT_SERIAL = 187;
constexpr int TXT_NETWORK = 188;
constexpr int TXT_SKIRMISH = 482;
constexpr int TXT_CANCEL = 19;
constexpr int FRAME_X = 130;
constexpr int FRAME_Y = 58;
constexpr int FRAME_WIDTH = 380;

// A game on the local network is offered when the IPX layer can be used.
bool IPX_Available()
{
    return IpxManager.Is_IPX();
}

// The serial and modem set-up: the serial menu (dial, answer, cable link);
// the game type it set up, or none when the player backed out.
uint8_t Serial_Game_Setup()
{
    return uint8_t(Serial_Menu());
}

}  // namespace

uint8_t Select_Multiplayer_Type()
{
    const bool ipx = IPX_Available();
    PixelBufferClass backup(VisiblePage.Get_Width(), VisiblePage.Get_Height(), static_cast<unsigned>(0));
    TextButtonClass serial(SERIAL_ID, TXT_SERIAL, BUTTON_STYLE, 240, 100, 160, 18);
    TextButtonClass skirmish(SKIRMISH_ID, TXT_SKIRMISH, BUTTON_STYLE, 240, 122, 160, 18);
    TextButtonClass network(NETWORK_ID, TXT_NETWORK, BUTTON_STYLE, 240, 144, 160, 18);
    // Without IPX, Cancel moves up to y 144, the row the network button would fill.
    TextButtonClass cancel(CANCEL_ID, TXT_CANCEL, BUTTON_STYLE, 260, ipx ? 176 : 144, 120, 18);
    Set_Draw_Page(&VisibleView);
    // The page is copied before anything is drawn, so the loop can put it back when the surfaces
    // have been lost and restored.
    Blit_View_To_View(VisiblePage, backup, 0, 0, 0, 0, backup.Get_Width(), backup.Get_Height(), false);

    // The buttons in list order, which is their order on the screen.
    TextButtonClass* positions[4] = {&serial, &skirmish, &network, &cancel};
    int count = 4;
    // Without IPX the network button is in neither the gadget list nor the first count entries, so
    // mouse and arrow keys both pass it by.
    if (!ipx) {
        positions[2] = &cancel;
        count = 3;
    }
    GadgetClass* list = &serial;
    for (int i = 1; i < count; ++i) positions[i]->Add_Tail(*list);
    int focus = 0;
    // One button is on at a time, the one at focus; moving focus means turning the old one off
    // first.
    positions[focus]->Turn_On();
    Flush_Key_Events();
    // The frame reaches y 58 + 156 = 214, 20 below Cancel's bottom edge at 194; without IPX it
    // reaches 196, with Cancel ending at 162.
    const int frame_height = ipx ? 156 : 138;

    bool redraw = true;
    uint8_t result = GAME_NORMAL;
    for (bool done = false; !done;) {
        if (TheSurfaceList.SurfacesRestored != 0) {
            TheSurfaceList.SurfacesRestored = 0;
            Blit_View_To_View(backup, VisiblePage, 0, 0, 0, 0, backup.Get_Width(), backup.Get_Height(), false);
            redraw = true;
        }
        Background_Service();
        if (redraw) {
            Hide_Mouse_Cursor();
            Load_Title_Screen(true);
            GamePalette.Set_Gradually(0, nullptr);
            Draw_Dialog_Frame(FRAME_X, FRAME_Y, FRAME_WIDTH, frame_height);
            Draw_Caption(TXT_CAPTION, FRAME_X, FRAME_Y, FRAME_WIDTH);
            list->Mark_List_For_Redraw();
            Show_Mouse_Cursor();
            redraw = false;
        }
        int key = list->Input();
        // The dialog waits for the player without taking the whole processor.
        platform::Sleep_Milliseconds(1);
        int chosen = -1;
        if (key >= (CONTROL_KEY_BIT | SERIAL_ID) && key <= (CONTROL_KEY_BIT | CANCEL_ID)) {
            // A clicked button reports its ID with CONTROL_KEY_BIT set; clearing the bit leaves
            // the ID the switch uses.
            chosen = key & ~CONTROL_KEY_BIT;
        } else if (key == KEY_ESCAPE) {
            chosen = CANCEL_ID;
        } else if (key == KEY_RETURN) {
            chosen = positions[focus]->ID;
        } else if (key == KEY_UP || key == KEY_DOWN) {
            positions[focus]->Turn_Off();
            positions[focus]->Mark_For_Redraw();
            // Adding count before the remainder keeps Up from going negative: with four buttons,
            // Up from 0 gives 3 % 4 = 3, and Down from 3 gives 4 % 4 = 0.
            focus = key == KEY_UP ? (focus + count - 1) % count : (focus + 1) % count;
            positions[focus]->Turn_On();
            positions[focus]->Mark_For_Redraw();
        }
        if (chosen < 0) continue;

        // The chosen button is the highlighted one from now on, drawn
        // pressed while its set-up runs.
        positions[focus]->Turn_Off();
        positions[focus]->Mark_For_Redraw();
        for (int i = 0; i < count; ++i) {
            if (positions[i]->ID == chosen) focus = i;
        }
        TextButtonClass& button = *positions[focus];
        button.Turn_On();
        button.IsPressed = true;
        // Drawn at once, because the serial and skirmish set-ups run inside the switch and the
        // loop does not come round until they return.
        button.Draw_Self(true);
        switch (chosen) {
        case SERIAL_ID:
            result = Serial_Game_Setup();
            if (result != GAME_NORMAL) {
                done = true;
            } else {
                button.IsPressed = false;
                redraw = true;
            }
            break;
        case SKIRMISH_ID:
            // The session type is set before the host dialog runs and goes back to GAME_NORMAL if
            // the player backs out. The other choices leave it alone here and report through the
            // result only.
            Session.Type = GAME_SKIRMISH;
            if (Serial_Host_Dialog(true)) {
                result = GAME_SKIRMISH;
                done = true;
            } else {
                Session.Type = GAME_NORMAL;
                button.IsPressed = false;
                redraw = true;
            }
            break;
        case NETWORK_ID:
            result = GAME_IPX;
            done = true;
            break;
        default:
            result = GAME_NORMAL;
            done = true;
            break;
        }
    }
    // The buttons go with the dialog; the list must not outlive them.
    for (int i = count - 1; i >= 0; --i) positions[i]->Remove();
    return result;
}

void Delete_List_Items(ListBoxClass& list)
{
    while (list.Count() > 0) {
        // The pointer is taken before the removal and freed after it, since Remove_Item still
        // needs the text to find the entry.
        const char* text = list.Get_Item(0);
        list.Remove_Item(text);
        delete[] text;
    }
    list.Mark_For_Redraw();
}
