// The colour tables the view is drawn through, every one made from the
// theater's palette when the theater is set up. They live in fixed storage:
// a theater change rebuilds them in place, so a pointer taken once stays
// good for the whole run.
#include <cstdint>

#include "display/display.h"
#include "shell/palettes.h"
#include "shell/shapedraw.h"
#include "shell/utility.h"
#include "terrain/theater.h"

const uint8_t* TranslucentTable = nullptr;
const uint8_t* WhiteTranslucentTable = nullptr;
const uint8_t* ShadowTable = nullptr;
uint8_t* ShroudTable = nullptr;
const uint8_t* GreyFadingTables = nullptr;
const uint8_t* TranslucencyTables = nullptr;
const uint8_t* LightTranslucentTable = nullptr;
const uint8_t* DimTranslucentTable = nullptr;
uint8_t PassabilityTints[TINT_COUNT][256];
const uint8_t* ObjectShadowTable = nullptr;
const uint8_t* AirShadowTable = nullptr;
const uint8_t* DarkenTable = nullptr;
const uint8_t* InvulnerableRemap = nullptr;

namespace {

// A set's block: the index of 256 colours and one table an entry.
template <int Count>
struct TableSet {
    uint8_t Bytes[(Count + 1) * 256];
};

TableSet<4> Greys;
TableSet<13> Translucent;
TableSet<1> WhiteTranslucent;
TableSet<4> Shroud;
TableSet<1> Translucency;
TableSet<1> Shadow;
uint8_t Shade[256];
uint8_t Light[256];
uint8_t Dim[256];
uint8_t Bright[256];
uint8_t Dark[256];

}  // namespace

void Build_Theater_Tables(int theater)
{
    const PaletteClass& palette = GamePalette;
    bool snow = theater == THEATER_SNOW;

    // The editor's passability view: fast ground toward colour 3, slow
    // toward 5, no way through toward 8.
    Make_Fading_Table(palette, PassabilityTints[TINT_FAST], 3, 110);
    Make_Fading_Table(palette, PassabilityTints[TINT_SLOW], 5, 140);
    Make_Fading_Table(palette, PassabilityTints[TINT_BLOCKED], 8, 140);

    // Fading sets: a picture's colour picks the table the ground under it
    // is drawn through, so that colour tints what it covers.
    const FadingEntry greys[4] = {{12, 12, 110, 0}, {15, 15, 110, 0}, {14, 14, 110, 0}, {13, 13, 110, 0}};
    GreyFadingTables = Build_Fading_Tables(&palette, greys, 4, Greys.Bytes);
    // Smoke and fire: the eight colours 32..39 tint toward themselves; the
    // greys and the shadow colour darken toward black.
    FadingEntry translucent[13] = {};
    for (int i = 0; i < 8; i++) translucent[i] = {uint8_t(32 + i), uint8_t(32 + i), 110, 0};
    translucent[8] = {12, 12, 200, 0};
    translucent[9] = {15, 12, 40, 0};
    translucent[10] = {14, 12, 80, 0};
    translucent[11] = {13, 12, 140, 0};
    translucent[12] = {4, 12, 130, 0};
    TranslucentTable = Build_Fading_Tables(&palette, translucent, 13, Translucent.Bytes);
    const FadingEntry white[1] = {{1, 15, 80, 0}};
    WhiteTranslucentTable = Build_Fading_Tables(&palette, white, 1, WhiteTranslucent.Bytes);
    const FadingEntry shroud[4] = {{16, 12, 130, 0}, {15, 12, 170, 0}, {14, 12, 250, 0}, {13, 12, 250, 0}};
    ShroudTable = Build_Fading_Tables(&palette, shroud, 4, Shroud.Bytes);

    // Translucency sets, picked by the shadow colour 4: the plain one lets
    // the ground show through unchanged in shade (rotor blur, and the
    // shadow pixels of an airborne body, whose shadow falls elsewhere); the
    // shadow one darkens toward black (overlays, flags, ground shadows),
    // less on snow.
    const FadingEntry translucency[1] = {{4, 15, 0, 0}};
    TranslucencyTables = Make_Translucent_Table_Set(&palette, translucency, 1, Translucency.Bytes);
    const FadingEntry shadow[1] = {{4, 12, uint8_t(snow ? 75 : 130), 0}};
    ShadowTable = Make_Translucent_Table_Set(&palette, shadow, 1, Shadow.Bytes);
    ObjectShadowTable = ShadowTable;
    AirShadowTable = TranslucencyTables;

    // Single translucent tables: the shade the drawer fades through when it
    // is given no table, a light one and a dim one.
    DefaultFadingTable = Build_Translucent_Table(palette, Shade, 12, snow ? 75 : 130);
    LightTranslucentTable = Build_Translucent_Table(palette, Light, 15, 85);
    DimTranslucentTable = Build_Translucent_Table(palette, Dim, 12, 100);

    // Fading tables: a touch lighter for what cannot be harmed, much darker
    // behind the health bar and the cloak's shimmer.
    InvulnerableRemap = Make_Fading_Table(palette, Bright, 15, 25);
    DarkenTable = Make_Fading_Table(palette, Dark, 13, 192);
}
