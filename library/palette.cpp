/*
 * Holds a copy of the palette on display and fades, matches and loads palettes. Set_Palette is the
 * way to the screen: it stores the colours in ActivePalette and hands them to DirectDraw. Both
 * timed fades start from ActivePalette: Set_Gradually blends in proportion to the time passed,
 * while Fade_Palette_Timed sizes a fixed step with Fade_Step_Size and then repeats Step_Palette
 * until nothing moves. The masked fades, Step_Entry_Toward and Build_Fade_Table work on the
 * caller's memory and leave the display alone.
 */
#include "library/palette.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "library/ddraw.h"
#include "library/readfile.h"
#include "library/timer.h"
#include "platform/timer.h"

const RGBClass BlackColor(0, 0, 0);
// The fades take their starting colours from this copy, not from the hardware, so a palette shown
// by another route would make them jump.
PaletteClass ActivePalette;

namespace {

// Ratio runs from 0 (c unchanged) to 256 (exactly the target). The division truncates toward zero,
// so a partial ratio stops short: 0 toward 63 at 255 gives 62. A ratio outside that range
// overshoots and can wrap in the cast.
uint8_t Fade_Component(int c, int target, int ratio)
{
    return static_cast<uint8_t>(c + ((target - c) * ratio) / 256);
}

int Square(int v)
{
    return v * v;
}

}  // namespace

uint32_t Palette_Ticks()
{
    return TickCount.Time();
}

bool Palette_Clock_Runs()
{
    return TheSystemTimer != nullptr && TheSystemTimer->Is_Running();
}

void RGBClass::Fade_Toward(int ratio, const RGBClass& target)
{
    Red = Fade_Component(Red, target.Red, ratio);
    Green = Fade_Component(Green, target.Green, ratio);
    Blue = Fade_Component(Blue, target.Blue, ratio);
}

int RGBClass::Distance(const RGBClass& other) const
{
    return Square(Red - other.Red) + Square(Green - other.Green) + Square(Blue - other.Blue);
}

// The largest component picks a pair of hue sectors and the smallest decides between the two; the
// sum, up to 1535, is divided by 6 to fit 0..255. Pure red (63, 0, 0) gives 1280 + 252 * 255 / 252
// = 1535 and so hue 255, not 0; pure green gives 511 and hue 85.
void RGBClass::To_HSV(int& hue, int& saturation, int& value) const
{
    int r = Red * 4;
    int g = Green * 4;
    int b = Blue * 4;
    int v = std::max({r, g, b});
    int m = std::min({r, g, b});
    int d = v - m;
    value = v;
    saturation = v != 0 ? d * 255 / v : 0;
    // Grey has no hue. Unequal components give a saturation of at least 1, so past this return d
    // is not zero and can divide.
    if (saturation == 0) {
        hue = 0;
        return;
    }
    int sixths;
    if (r == v) {
        sixths = g == m ? 1280 + (v - b) * 255 / d : 256 - (v - g) * 255 / d;
    } else if (g == v) {
        sixths = b == m ? 256 + (v - r) * 255 / d : 768 - (v - b) * 255 / d;
    } else {
        sixths = r == m ? 768 + (v - g) * 255 / d : 1280 - (v - r) * 255 / d;
    }
    hue = sixths / 6;
}

// Undoes To_HSV, within rounding. The hue times 6 splits into a sector and a position f inside it;
// p is the lowest component, q falls and t rises as f grows. Dividing by 4 brings 0..255 back to 6
// bits.
RGBClass HSV_To_RGB(int hue, int saturation, int value)
{
    int d = hue * 6;
    int sector = d / 255;
    int f = d % 255;
    int s = saturation;
    int v = value;
    int p = (255 - s) * v / 255;
    int q = (255 - s * f / 255) * v / 255;
    int t = (255 - (255 - f) * s / 255) * v / 255;
    int r, g, b;
    switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    case 5: r = v; g = p; b = q; break;
    // Of the hues 0..255 only 255 lands here: 1530 is sector 6 with f = 0, where t equals p, so
    // full saturation gives pure red again.
    default: r = v; g = p; b = t; break;
    }
    return RGBClass(static_cast<uint8_t>(r / 4), static_cast<uint8_t>(g / 4), static_cast<uint8_t>(b / 4));
}

PaletteClass::PaletteClass(const RGBClass& colour)
{
    std::fill(std::begin(Entries), std::end(Entries), colour);
}

bool PaletteClass::operator==(const PaletteClass& other) const
{
    // Comparing raw bytes works because the entries are three bytes each with no padding.
    return std::memcmp(Entries, other.Entries, PALETTE_BYTES) == 0;
}

void PaletteClass::Fade_To_Black(int ratio)
{
    for (RGBClass& entry : Entries) entry.Fade_Toward(ratio, BlackColor);
}

void PaletteClass::Fade_Toward(int ratio, const PaletteClass& target)
{
    for (int i = 0; i < PALETTE_COLORS; ++i) Entries[i].Fade_Toward(ratio, target.Entries[i]);
}

void PaletteClass::Set_Gradually(int ticks, void (*idle)())
{
    // Without a running system timer the ticks never come: the fade ends
    // at once on the target rather than waiting forever.
    if (ticks <= 0 || !Palette_Clock_Runs()) {
        Set_Palette(*this);
        return;
    }
    TickCountdownClass countdown(TICK_SYSTEM, ticks, true);
    // Each step is blended afresh from this copy, so rounding does not add up from step to step.
    PaletteClass original = ActivePalette;
    for (int left = countdown.Remaining(); left > 0; left = countdown.Remaining()) {
        PaletteClass step = original;
        step.Fade_Toward(((ticks - left) * 256) / ticks, *this);
        Set_Palette(step);
        if (idle != nullptr) idle();
        // One hardware update a tick at most.
        while (countdown.Remaining() == left) {
            if (!Palette_Clock_Runs()) break;
            // Waiting always sleeps, so that the wait also passes on the
            // manual clock, whose time moves only when someone sleeps.
            if (idle != nullptr) idle();
            platform::Sleep_Milliseconds(1);
        }
        if (!Palette_Clock_Runs()) break;
    }
    // The loop ends with its last blend short of the target (59 * 256 / 60 = 251 with one of 60
    // ticks left), so the exact colours are set here.
    Set_Palette(*this);
}

void Fade_Masked_To_Black(PaletteClass& palette, int ratio, const uint8_t* mask)
{
    if (mask == nullptr) return;
    for (int i = 0; i < PALETTE_COLORS; ++i) {
        if (mask[i] != 0) palette[i].Fade_Toward(ratio, BlackColor);
    }
}

void Fade_Masked_Toward(PaletteClass& palette, int ratio, const PaletteClass& target, const uint8_t* mask)
{
    if (mask == nullptr) return;
    for (int i = 0; i < PALETTE_COLORS; ++i) {
        if (mask[i] != 0) palette[i].Fade_Toward(ratio, target[i]);
    }
}

// On a tie the lowest index wins, and entry 0 takes part, unlike in Build_Fade_Table.
int Closest_Palette_Color(const PaletteClass& palette, const RGBClass& colour)
{
    int best = 0;
    int best_distance = INT_MAX;
    for (int i = 0; i < PALETTE_COLORS; ++i) {
        int distance = palette[i].Distance(colour);
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

void Set_Palette(const PaletteClass& palette)
{
    if (&palette != &ActivePalette) ActivePalette = palette;
    Set_DirectDraw_Palette(ActivePalette.Data());
}

void Set_Palette(const void* palette)
{
    if (palette == nullptr) return;
    std::memcpy(ActivePalette.Data(), palette, PALETTE_BYTES);
    Set_DirectDraw_Palette(ActivePalette.Data());
}

void Set_Palette_Entry(PaletteClass* palette, int index, const RGBClass& colour)
{
    if (palette == nullptr) return;
    (*palette)[index] = colour;
    Set_Palette(*palette);
}

// Spreads the largest component difference over the ticks, then enlarges the step until one lasts
// at least a tick. With 15 ticks and a difference of 63, one unit gets 3840 / 63 = 60, and five
// units get 300, so the step is 5. With 0 ticks the step grows past the difference and the fade is
// a single jump.
void Fade_Step_Size(const PaletteClass& target, int ticks, int& time_per_step, int& step)
{
    int largest = 0;
    for (size_t i = 0; i < PALETTE_BYTES; ++i) {
        largest = std::max(largest, std::abs(target.Data()[i] - ActivePalette.Data()[i]));
    }
    time_per_step = largest != 0 ? std::min(ticks * 256 / largest, 32767) : ticks * 256;
    step = 1;
    int first = time_per_step;
    while (time_per_step < 256 && step <= largest) {
        ++step;
        time_per_step += first;
    }
}

// Components move by equal amounts, so those with less to go arrive first. The move is capped at
// the remaining distance, which keeps a component from swinging around its target and lets the
// caller's loop end.
bool Step_Palette(const PaletteClass& target, int step)
{
    PaletteClass next = ActivePalette;
    bool moved = false;
    for (size_t i = 0; i < PALETTE_BYTES; ++i) {
        int c = next.Data()[i];
        int t = target.Data()[i];
        if (c == t) continue;
        int move = std::min(step, std::abs(t - c));
        next.Data()[i] = static_cast<uint8_t>(t > c ? c + move : c - move);
        moved = true;
    }
    if (moved) Set_Palette(next);
    return moved;
}

void Fade_Palette_Timed(const PaletteClass& target, int ticks, void (*callback)())
{
    int time_per_step = 0;
    int step = 1;
    // Must come before the first step, since it measures the distance from ActivePalette.
    Fade_Step_Size(target, ticks, time_per_step, step);
    TickTimerClass timer(TICK_SYSTEM, false);
    timer.Start();
    int64_t due = 0;  // in 1/256 ticks since the start, fractions carried
    while (Step_Palette(target, step)) {
        due += time_per_step;
        // Without a running system timer the steps follow each other at
        // once: the fade still ends on the target.
        while (Palette_Clock_Runs() && static_cast<int64_t>(timer.Elapsed()) * 256 < due) {
            // A callback takes the place of sleeping here, so it is called over and over while the
            // step is waited out.
            if (callback != nullptr) {
                callback();
            } else {
                platform::Sleep_Milliseconds(1);
            }
        }
        if (callback != nullptr) callback();
    }
}

bool Step_Entry_Toward(PaletteClass& palette, int index, int target_index)
{
    RGBClass& entry = palette[index];
    const RGBClass target = palette[target_index];
    bool moved = false;
    auto step = [&](uint8_t& c, uint8_t t) {
        if (c < t) {
            ++c;
            moved = true;
        } else if (c > t) {
            --c;
            moved = true;
        }
    };
    step(entry.Red, target.Red);
    step(entry.Green, target.Green);
    step(entry.Blue, target.Blue);
    return moved;
}

// Maps each colour to the index nearest to its blend with the target. Entry 0 stays 0 and is not
// offered as a match; a colour's own index is skipped too, so even a fraction of 0 maps it to
// another index.
void Build_Fade_Table(const PaletteClass* palette, uint8_t* table, int target_index, int fraction)
{
    if (palette == nullptr || table == nullptr) return;
    if (fraction >= 256) fraction = 255;
    int half = fraction / 2;
    const RGBClass& target = (*palette)[target_index];
    table[0] = 0;
    // Halving and doubling drops the lowest bit of the fraction, so 255 acts as 254. The shift
    // rounds down: 63 toward 0 ends at 1, but 0 toward 63 reaches 63.
    auto toward = [&](int c, int t) { return c - (((c - t) * half * 2) >> 8); };
    for (int i = 1; i < PALETTE_COLORS; ++i) {
        const RGBClass& entry = (*palette)[i];
        int r = toward(entry.Red, target.Red);
        int g = toward(entry.Green, target.Green);
        int b = toward(entry.Blue, target.Blue);
        int best = target_index;
        int best_distance = INT_MAX;
        for (int k = 1; k < PALETTE_COLORS; ++k) {
            if (k == i) continue;
            const RGBClass& candidate = (*palette)[k];
            int distance = Square(candidate.Red - r) + Square(candidate.Green - g) + Square(candidate.Blue - b);
            if (distance == 0) {
                best = k;
                break;
            }
            // Equal distances go to the later index, while an exact match stops the search at the
            // first.
            if (distance <= best_distance) {
                best = k;
                best_distance = distance;
            }
        }
        table[i] = static_cast<uint8_t>(best);
    }
}

bool Palette_From_Memory(const void* data, size_t size, PaletteClass& palette)
{
    if (data == nullptr || size != PALETTE_BYTES) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < PALETTE_BYTES; ++i) {
        // Every byte is checked before the copy, so a refused palette leaves the caller's
        // unchanged.
        if (bytes[i] > 63) return false;
    }
    std::memcpy(palette.Data(), bytes, PALETTE_BYTES);
    return true;
}

bool Load_Palette(const char* name, PaletteClass& palette)
{
    std::vector<uint8_t> data;
    if (!Read_Data_File(name, data, PALETTE_BYTES)) return false;
    return Palette_From_Memory(data.data(), data.size(), palette);
}
