// The campaign map between two missions: an animation of the map at double
// size with timed sounds, then the player clicks the place the next mission
// is fought at.
#include <cstdio>
#include <cstring>

#include "display/mouse.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "library/animfile.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/draw.h"
#include "library/interpol.h"
#include "library/keyboard.h"
#include "library/mix.h"
#include "library/palette.h"
#include "library/shape.h"
#include "library/sound.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/scenario.h"
#include "shell/theme.h"
#include "ui/mapregions.h"
#include "ui/options.h"
#include "ui/score.h"
#include "shell/soundfx.h"

namespace {

// One cursor look: Count shapes from First on, stepped every Rate ticks. Count must be at least 1,
// as the choice loop takes the shape index modulo it.
struct CursorAnimation {
    int First;
    int Count;
    int Rate;
    int HotX;
    int HotY;
};

CursorAnimation Map_Cursor_Shape(bool over_region)
{
    // Over a place the cursor runs through shapes 21 to 28; elsewhere it is shape 0 alone.
    if (over_region) return {21, 8, 4, 14, 11};
    return {0, 1, 0, 0, 0};
}

// What lives from one map to the next.
CountdownClass<SystemTickSource>* CursorTimer = nullptr;
CountdownClass<SystemTickSource>* PulseTimer = nullptr;
// The first fall from 255 takes twelve steps of 20 to the floor of 32; after that the level swings
// between 32 and 150, six steps each way.
int PulseLevel = 255;
bool PulseDown = true;
// Static because Map_Selection_Screen returns a pointer to it; the next choice overwrites the
// text.
char NextScenario[sizeof CurrentScenario.ScenarioFileName];

// Each step waits through Score_Wait(1), which also paces the choice loop; the colour changes only
// on the steps that find the ten ticks run out.
void Pulse_Map_Color(int steps, PaletteClass& palette)
{
    for (int step = 0; step < steps; ++step) {
        if (PulseTimer->Expired()) {
            *PulseTimer = 10u;
            if (PulseDown) {
                PulseLevel -= 20;
                if (PulseLevel < 32) {
                    PulseLevel = 32;
                    PulseDown = false;
                }
            } else {
                PulseLevel += 20;
                if (PulseLevel > 150) {
                    PulseLevel = 150;
                    PulseDown = true;
                }
            }
            // Starts from the GamePalette entry itself each time, so the level sets the shade
            // outright and the fades do not pile up.
            RGBClass colour = GamePalette[15];
            colour.Fade_Toward(PulseLevel, BlackColor);
            palette[254] = colour;
            Set_Palette(palette);
        }
        Score_Wait(1);
    }
}

void Show_Doubled(PixelBufferClass& picture)
{
    InterpolationMode = 1;
    Scale_Interpolated_2X(picture, VisibleView, nullptr);
    InterpolationMode = 0;
}

}  // namespace

// Index of the place under the mouse, or -1. The mouse position is halved because the map is shown
// doubled: the place at 185, 123 covers mouse x 370 to 393 and y 246 to 265.
int Map_Choice_Region(int side, int scenario)
{
    if (side < 0 || side > 1 || scenario < 0 || scenario >= MAP_CHOICE_SCENARIOS) return -1;
    const int x = Mouse_X() / 2;
    const int y = Mouse_Y() / 2;
    for (int region = 0; region < 3; ++region) {
        const MapChoicePoint& corner = MapChoiceRegions[side][scenario][region];
        if (corner.X == -1) break;
        if (x >= corner.X && x <= corner.X + 11 && y >= corner.Y && y <= corner.Y + 9) return region;
    }
    return -1;
}

const char* Map_Selection_Screen()
{
    const int n = ScenarioNumber;
    const char* current = CurrentScenario.ScenarioFileName;
    // The map can only be left by a choice: without places for the
    // scenario (or without a name to build the next from) it is not shown.
    if (n < 0 || n >= MAP_CHOICE_SCENARIOS || std::strlen(current) < 7) return nullptr;
    const int side = PlayerPtr != nullptr && PlayerPtr->Class.ID == HOUSE_USSR ? 1 : 0;
    char animation_name[] = "MSAA.WSA";
    // An array rather than a pointer to the literal, so the letters can be written: scenario
    // number 3 on the Soviet side gives MSSD.WSA.
    animation_name[2] = side == 1 ? 'S' : 'A';
    animation_name[3] = char('A' + n);

    if (CursorTimer == nullptr) CursorTimer = new CountdownClass<SystemTickSource>(0);
    if (PulseTimer == nullptr) PulseTimer = new CountdownClass<SystemTickSource>(0);
    const void* wipe2 = Find_Sample("MAPWIPE2.AUD");
    const void* bleep11 = Find_Sample("BLEEP11.AUD");
    const void* wipe5 = Find_Sample("MAPWIPE5.AUD");
    const void* toney7 = Find_Sample("TONEY7.AUD");
    const void* bleep17 = Find_Sample("BLEEP17.AUD");
    const void* toney10 = Find_Sample("TONEY10.AUD");
    const void* toney4 = Find_Sample("TONEY4.AUD");
    PixelBufferClass picture(320, 200, nullptr);
    ThemePlayer.Queue_Theme(19);

    PaletteClass palette;
    void* animation = Open_Animation_File(animation_name, nullptr, 0, ANIMATION_NO_IMAGE, palette.Data());
    Flush_Key_Events();
    Clear_View_Locked(picture, 0);
    Draw_Animation_Frame(animation, picture, 1, 0, 0);

    // Every pixel pair doubles into its left colour: the map's lines stay
    // sharp.
    for (size_t i = 0; i < INTERPOLATION_TABLE_SIZE; ++i) InterpolationTable[i] = uint8_t(i & 0xFF);
    // Marks the table just filled as current, so that the scaling uses it instead of building its
    // own.
    InterpolationStale = false;
    Show_Doubled(picture);
    int frame = 1;
    palette.Set_Gradually(7, Background_Service);
    StreamLowImpact = 1;

    auto play = [](const void* sample, int volume) { Play_Sample(sample, 255, PlayerOptions.Normalize_Volume(volume), 0); };
    play(wipe2, 55);
    const int frames = Animation_Frames(animation);
    // The frame counter goes up before the sound tests, so the sound at 16 starts after frame 15
    // has been shown. An animation with too few frames for a number skips that sound.
    while (frame < frames) {
        Draw_Animation_Frame(animation, picture, frame, 0, 0);
        ++frame;
        Show_Doubled(picture);
        Score_Wait(2);
        if (frame == 16) play(bleep11, 55);
        if (frame == 30) play(wipe5, 55);
        if (frame == 51) play(toney7, 55);
        if (frame == 61) play(bleep17, 55);
    }
    StreamLowImpact = 0;
    Background_Service();
    Close_Animation_File(animation);
    Show_Mouse_Cursor();
    Flush_Key_Events();

    int chosen = -1;
    int cursor_index = frame;
    while (chosen == -1) {
        // The picture still holds the last frame, so restored surfaces are refilled without
        // playing the animation again.
        if (TheSurfaceList.SurfacesRestored != 0) {
            TheSurfaceList.SurfacesRestored = 0;
            Show_Doubled(picture);
        }
        Pulse_Map_Color(1, palette);
        const int region = Map_Choice_Region(side, n);
        const CursorAnimation cursor = Map_Cursor_Shape(region != -1);
        if (CursorTimer->Expired()) {
            // Moving onto a place takes the index from 0 to 1, which is shape 22; moving off, the
            // modulo by 1 brings it back to 0.
            cursor_index = (cursor_index + 1) % cursor.Count;
            *CursorTimer = uint32_t(cursor.Rate);
            if (CursorShapes != nullptr) {
                Set_Cursor_Shape(cursor.HotX, cursor.HotY, Shape_From_Set(CursorShapes, cursor.First + cursor_index));
            }
        }
        if (Peek_Key_Event() != 0 && TheKeyboard != nullptr) {
            uint16_t key = TheKeyboard->Next_Event();
            // Compares the low byte and bit 0x1000; the other bits of the event are ignored.
            if ((key & 0x10FF) == (KN_VK_BIT | KN_LMOUSE)) {
                if (region != -1) {
                    chosen = region;
                    play(toney10, 50);
                } else {
                    play(toney4, 50);
                }
            }
        }
    }

    if (CursorShapes != nullptr) Set_Cursor_Shape(0, 0, Shape_From_Set(CursorShapes, 0));
    Flush_Key_Events();
    BlackPalette.Set_Gradually(30, Background_Service);
    Clear_View_Locked(VisibleView, 0);
    // The doubling table holds the map's pairs now: the next user builds
    // its own.
    InterpolationStale = true;

    std::snprintf(NextScenario, sizeof NextScenario, "%s", current);
    char number[8];
    // From SCG01EA.INI with n = 1 and the second place chosen, characters 3 and 4 become 02 and
    // character 6 becomes B, giving SCG02EB.INI. The length test at the top makes sure character 6
    // exists.
    std::snprintf(number, sizeof number, "%02d", (n + 1) % 100);
    NextScenario[3] = number[0];
    NextScenario[4] = number[1];
    NextScenario[6] = char('A' + chosen);
    return NextScenario;
}
