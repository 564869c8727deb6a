/*
 * Carries each frame of the screen from input to picture. Input hands the waiting key event to the
 * gadget list and then to Update; Render has the layers, the gadgets and the messages draw into
 * HiddenView, in that order, and Show_Page copies the result to VisibleView. RedrawAll and
 * RedrawChanged join the two halves: a Render with neither set draws and shows nothing. The gadget
 * list and the shadow page are globals, and the page exists only after Init_Once.
 */
#include "display/screen.h"

#include "editor/mapedit.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "model/logic.h"
#include "model/saveload.h"
#include "shell/loop.h"
#include "ui/gadget.h"
#include "ui/msglist.h"

GadgetClass* ScreenGadgets = nullptr;
PixelBufferClass* ShadowBuffer = nullptr;

void ScreenClass::Walk(RecordWalker& w)
{
    w.Bits("ScreenBits", [&] { return uint32_t(RedrawAll) | uint32_t(RedrawChanged) << 1; },
           [&](uint32_t v) {
               RedrawAll = v & 1;
               RedrawChanged = (v >> 1) & 1;
           },
           4);
    // The class reference: rebuilt by the loader, written as 0.
    uint32_t reference = 0;
    w.Int("ClassReference", reference, 4);
}

void ScreenClass::Init_Once()
{
    ScreenGadgets = nullptr;
    if (ShadowBuffer == nullptr) ShadowBuffer = new PixelBufferClass(320, 200, nullptr, 320 * 200);
    Clear_View_Locked(*ShadowBuffer, 0);
    Clear_View_Locked(HiddenView, 0);
}

void ScreenClass::Clear_State()
{
    if (ShadowBuffer != nullptr) {
        Clear_View_Locked(*ShadowBuffer, 0);
        Clear_View_Locked(HiddenView, 0);
    }
    RedrawAll = 1;
}

void ScreenClass::Input(int& key, int& x, int& y)
{
    key = Peek_Key_Event_Lower();
    x = Mouse_X();
    y = Mouse_Y();
    if (ScreenGadgets != nullptr) {
        if (ScreenGadgets->List_Needs_Redraw()) Mark_For_Redraw(false);
        ViewPortClass* old = Set_Draw_Page(&HiddenView);
        key = ScreenGadgets->Input();
        Set_Draw_Page(old);
    } else if (key != 0 && TheKeyboard != nullptr) {
        // A peeked event stays in the queue, so with no gadget list to take it out the same key
        // would come back on every frame.
        TheKeyboard->Next_Event();
    }
    Update(key, x, y);
}

void ScreenClass::Add_Button(GadgetClass& gadget)
{
    // The head goes out through Remove_Button, which moves ScreenGadgets on to what is left; a
    // plain Remove would leave it pointing at the gadget just taken out.
    if (&gadget == ScreenGadgets) {
        Remove_Button(gadget);
    } else {
        gadget.Remove();
    }
    if (ScreenGadgets == nullptr) {
        ScreenGadgets = &gadget;
    } else {
        gadget.Add_Tail(*ScreenGadgets);
    }
}

void ScreenClass::Remove_Button(GadgetClass& gadget)
{
    ScreenGadgets = static_cast<GadgetClass*>(gadget.Remove());
}

void ScreenClass::Render()
{
    if (CycleTimers != nullptr) CycleTimers[CYCLE_TIMER_RENDER].Start();
    if (ScreenGadgets != nullptr && ScreenGadgets->List_Needs_Redraw()) RedrawAll = 1;
    if (RedrawChanged || RedrawAll) {
        ViewPortClass* old = Set_Draw_Page(&HiddenView);
        Draw_Layer(RedrawAll != 0);
        if (ScreenGadgets != nullptr) {
            ScreenGadgets->Draw_All(false);
            if (EditorMode) ScreenGadgets->Draw_All(true);
        }
        // The messages run across the tactical view, cut at its last whole
        // cell (a half cell or more counts whole).
        if (MessageList.Num_Messages() > 0) MessageList.Set_Width((Map.TacLeptonWidth + 128) / 256 * 24);
        MessageList.Draw();
        Show_Page();
        // Cleared only after the drawing, so a request made while the layers draw is dropped too:
        // what a layer finds changed there it must draw in the same pass.
        RedrawAll = 0;
        RedrawChanged = 0;
        Set_Draw_Page(old);
    }
    if (CycleTimers != nullptr) CycleTimers[CYCLE_TIMER_RENDER].Stop();
}

void ScreenClass::Show_Page()
{
    if (CycleTimers != nullptr) CycleTimers[CYCLE_TIMER_SHOW_PAGE].Start();
    if (TheMouseCursor != nullptr) TheMouseCursor->Draw_On_Page(HiddenView);
    Blit_View_To_View(HiddenView, VisibleView, 0, 0, 0, 0, HiddenView.Get_Width(), HiddenView.Get_Height(), false);
    if (TheMouseCursor != nullptr) TheMouseCursor->Erase_From_Page(HiddenView, true);
    if (CycleTimers != nullptr) CycleTimers[CYCLE_TIMER_SHOW_PAGE].Stop();
}
