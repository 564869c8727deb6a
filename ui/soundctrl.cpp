/*
 * Runs the sound dialog from building its gadgets to freeing its track list, and returns once it
 * is closed. The gadgets live on the stack, chained behind the Done button, through which the
 * whole chain is drawn and polled. Each pass of the loop serves the game, repaints if needed and
 * handles one input result. Changes go to PlayerOptions and ThemePlayer at once, so closing by
 * Done or Escape alike keeps them.
 */
#include "ui/soundctrl.h"

#include <cstdio>
#include <new>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/mix.h"
#include "net/session.h"
#include "shell/loop.h"
#include "shell/theme.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/gamectrl.h"
#include "ui/listbox.h"
#include "ui/options.h"
#include "ui/slider.h"
#include "terrain/theater.h"

namespace {

constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER;
constexpr TextPrintStyle LIST_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW;
constexpr TextPrintStyle LABEL_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_RIGHT;

// Centred on a 640 x 400 screen: 28 + 584 + 28 is 640 and 54 + 292 + 54 is 400.
constexpr int BOX_X = 28;
constexpr int BOX_Y = 54;
constexpr int BOX_WIDTH = 584;
constexpr int BOX_HEIGHT = 292;

constexpr int STOP_ID = 605;
constexpr int PLAY_ID = 606;
constexpr int SHUFFLE_ID = 607;
constexpr int REPEAT_ID = 608;
constexpr int OK_ID = 609;
constexpr int MUSIC_VOLUME_ID = 610;
constexpr int SOUND_VOLUME_ID = 611;

constexpr int TXT_SOUND_CONTROLS = 42;
constexpr int TXT_DONE = 145;
constexpr int TXT_SHUFFLE = 148;
constexpr int TXT_REPEAT = 149;
constexpr int TXT_MUSIC_VOLUME = 150;
constexpr int TXT_SOUND_VOLUME = 151;
constexpr int TXT_ON = 152;
constexpr int TXT_OFF = 153;

// Each entry's own buffer: the theme number as its first character, then
// what the list shows.
constexpr size_t ENTRY_SIZE = 100;

// The track list: its entries begin with one hidden character, the theme
// number, which the dialog reads back to play the track.
class MusicListClass : public ListBoxClass {
public:
    using ListBoxClass::ListBoxClass;

    void Draw_Entry(int index, int x, int y, int width, bool selected) override
    {
        // As unsigned, a negative index becomes a huge number, so one comparison rejects both ends
        // of the range.
        if (unsigned(index) >= unsigned(Count())) return;
        // The first character is the theme number (theme 0 is a zero
        // byte): the shown text always starts after it.
        Draw_Row(Items[index] + 1, x, y, width, selected);
    }
};

void Set_Switch_Text(TextButtonClass& button)
{
    button.Set_Text_Number(button.IsOn ? TXT_ON : TXT_OFF, false);
}

}  // namespace

void Sound_Controls_Dialog()
{
    const bool single = Session.Type == GAME_NORMAL;

    TextButtonClass ok(OK_ID, TXT_DONE, BUTTON_STYLE, 414, 310, 164);
    MusicListClass list(0, 62, 162, 516, 144, LIST_STYLE, Find_Keyframe_Shape("BTN-UP.SHP"),
                        Find_Keyframe_Shape("BTN-DN.SHP"));
    ShapeButtonClass stop(STOP_ID, Find_Keyframe_Shape("BTN-ST.SHP"), 62, 310);
    ShapeButtonClass play(PLAY_ID, Find_Keyframe_Shape("BTN-PL.SHP"), 98, 310);
    TextButtonClass shuffle(SHUFFLE_ID, TXT_OFF, BUTTON_STYLE, 222, 310, 25);
    TextButtonClass repeat(REPEAT_ID, TXT_OFF, BUTTON_STYLE, 356, 310, 50);
    for (TextButtonClass* button : {&shuffle, &repeat}) {
        button->IsToggle = true;
        const bool on = button == &shuffle ? PlayerOptions.IsScoreShuffle : PlayerOptions.IsScoreRepeat;
        if (on) {
            button->Turn_On();
        } else {
            button->Turn_Off();
        }
        Set_Switch_Text(*button);
    }
    SliderClass music(MUSIC_VOLUME_ID, 322, 110, 216, 10);
    SliderClass sound(SOUND_VOLUME_ID, 322, 134, 216, 10);
    // The range has to stand before the values are set, because Set_Value limits them to the
    // maximum less the thumb size, here 255 - 16 = 239.
    for (SliderClass* slider : {&music, &sound}) {
        slider->Set_Maximum(255);
        slider->Set_Thumb_Size(16);
    }
    music.Set_Value(PlayerOptions.ScoreVolume.Raw());
    sound.Set_Value(PlayerOptions.Volume.Raw());
    // The box takes left clicks on the frame between the controls. It is chained ahead of the
    // full-screen gadget behind it, which carries the Done button's ID, so that a click beside the
    // dialog closes it while one on its frame does not.
    GadgetClass box(BOX_X, BOX_Y, BOX_WIDTH, BOX_HEIGHT, MOUSE_LEFT_PRESS);
    ControlClass outside(OK_ID, 0, 0, VisibleView.Get_Width(), VisibleView.Get_Height(),
                         MOUSE_LEFT_PRESS | MOUSE_RIGHT_PRESS);

    Set_Draw_Page(&VisibleView);
    list.Add_Tail(ok);
    stop.Add_Tail(ok);
    play.Add_Tail(ok);
    shuffle.Add_Tail(ok);
    repeat.Add_Tail(ok);
    Add_Slider_Tail(music, ok);
    Add_Slider_Tail(sound, ok);
    box.Add_Tail(ok);
    outside.Add_Tail(ok);

    for (int theme = 0; theme < THEME_COUNT; ++theme) {
        if (!ThemePlayer.May_Play(theme)) continue;
        // A buffer that cannot be had leaves the track out.
        char* entry = new (std::nothrow) char[ENTRY_SIZE];
        if (entry == nullptr) continue;
        const int seconds = ThemePlayer.Length_In_Seconds(theme);
        const char* title = ThemePlayer.Full_Name(theme);
        // Theme 3 with 185 seconds, first in the list, becomes the byte 3 followed by "Track 1",
        // "3:05" and the title, parted by tabs. Tracks are numbered by their place in the list, so
        // themes that are left out make no gaps. A long title is cut to fit the buffer.
        std::snprintf(entry, ENTRY_SIZE, "%cTrack %d\t%d:%02d\t%s", char(theme), list.Count() + 1, seconds / 60,
                      seconds % 60, title != nullptr ? title : "");
        int index = list.Add_Item(entry);
        if (theme == ThemePlayer.What_Is_Playing()) list.Set_Selected_Index(index);
    }
    static const int Tabs[] = {110, 144, 180};
    list.Set_Tabs(Tabs);

    bool running = true;
    bool redraw = true;
    while (running) {
        // In a single-player game only the background service runs; in the other types the main
        // loop has to go on behind the dialog, and a true result from it ends the dialog after
        // this pass.
        if (single) {
            Background_Service();
        } else if (Main_Loop()) {
            running = false;
        }
        // Restored surfaces have lost their picture, so the whole dialog is painted again;
        // clearing the flag keeps that to one repaint for each loss.
        if (TheSurfaceList.SurfacesRestored != 0) {
            TheSurfaceList.SurfacesRestored = 0;
            redraw = true;
        }
        if (redraw) {
            redraw = false;
            Hide_Mouse_Cursor();
            Set_Draw_Page(&VisibleView);
            Draw_Dialog_Frame(BOX_X, BOX_Y, BOX_WIDTH, BOX_HEIGHT);
            Draw_Caption(TXT_SOUND_CONTROLS, BOX_X, BOX_Y, BOX_WIDTH);
            Print_Text_Number(TXT_MUSIC_VOLUME, 312, 106, GadgetScheme, 0, LABEL_STYLE);
            Print_Text_Number(TXT_SOUND_VOLUME, 312, 130, GadgetScheme, 0, LABEL_STYLE);
            Print_Text_Number(TXT_SHUFFLE, 212, 312, GadgetScheme, 0, LABEL_STYLE);
            Print_Text_Number(TXT_REPEAT, 346, 312, GadgetScheme, 0, LABEL_STYLE);
            // The frame has just painted over the gadgets, so they are all drawn by force, changed
            // or not.
            ok.Draw_All(true);
            Show_Mouse_Cursor();
        }

        switch (ok.Input()) {
        case CONTROL_KEY_BIT | STOP_ID:
            ThemePlayer.Stop();
            ThemePlayer.Queue_Theme(THEME_QUIET);
            break;
        case CONTROL_KEY_BIT | PLAY_ID:
        case KEY_SPACE:
            // Reads back the hidden first character. The cast keeps a theme number above 127 from
            // turning negative where char is signed; with no current entry nothing is queued.
            if (const char* entry = list.Current_Item()) ThemePlayer.Queue_Theme(uint8_t(entry[0]));
            break;
        case CONTROL_KEY_BIT | SHUFFLE_ID:
            // The toggle has already switched by now, so its new state gives both the label and
            // the stored option.
            Set_Switch_Text(shuffle);
            PlayerOptions.Set_Shuffle(shuffle.IsOn);
            break;
        case CONTROL_KEY_BIT | REPEAT_ID:
            Set_Switch_Text(repeat);
            PlayerOptions.Set_Repeat(repeat.IsOn);
            break;
        case CONTROL_KEY_BIT | MUSIC_VOLUME_ID:
            PlayerOptions.Set_Score_Volume(FixedClass::From_Raw(uint16_t(music.Get_Value())), true);
            break;
        case CONTROL_KEY_BIT | SOUND_VOLUME_ID:
            PlayerOptions.Set_Volume(FixedClass::From_Raw(uint16_t(sound.Get_Value())), true);
            break;
        case CONTROL_KEY_BIT | OK_ID:
        case KEY_ESCAPE:
            running = false;
            break;
        default:
            break;
        }
    }

    if (PlayerOptions.ScoreVolume.Raw() == 0) ThemePlayer.Stop();
    // The list holds the very pointers allocated above. Each is fetched first, then taken out of
    // the list and only then freed, so the list never refers to a deleted buffer.
    while (list.Count() > 0) {
        const char* entry = list.Get_Item(0);
        list.Remove_Item(0);
        delete[] entry;
    }
}
