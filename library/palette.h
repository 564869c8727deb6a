// Palettes: 256 colours of three 6-bit components (0..63), 768 bytes, the
// form of the palette files. Fades, nearest-colour searches, fade tables and
// the conversions between RGB and HSV.
// Asks of its caller: a display mode set (ddraw.h) for a palette to be seen;
// the system timer (library/timer.h) to pace the timed fades, which without
// it finish at once. Palette files are read through library/readfile.h.
#pragma once

#include <cstddef>
#include <cstdint>

class RGBClass {
public:
    RGBClass() = default;
    constexpr RGBClass(uint8_t red, uint8_t green, uint8_t blue) : Red(red), Green(green), Blue(blue) {}
    void Fade_Toward(int ratio, const RGBClass& target);
    int Distance(const RGBClass& other) const;
    void To_HSV(int& hue, int& saturation, int& value) const;
    bool operator==(const RGBClass&) const = default;

    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
};
static_assert(sizeof(RGBClass) == 3);

extern const RGBClass BlackColor;

constexpr int PALETTE_COLORS = 256;
constexpr size_t PALETTE_BYTES = 768;

class PaletteClass {
public:
    PaletteClass() = default;
    explicit PaletteClass(const RGBClass& colour);
    bool operator==(const PaletteClass& other) const;

    RGBClass& operator[](int index) { return Entries[index & 0xFF]; }
    const RGBClass& operator[](int index) const { return Entries[index & 0xFF]; }
    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(Entries); }
    uint8_t* Data() { return reinterpret_cast<uint8_t*>(Entries); }

    void Fade_To_Black(int ratio);
    void Fade_Toward(int ratio, const PaletteClass& target);
    // Timed fade from ActivePalette to this palette over system-timer ticks.
    // Without a running system timer it sets this palette at once.
    void Set_Gradually(int ticks, void (*idle)());

    RGBClass Entries[PALETTE_COLORS];
};
static_assert(sizeof(PaletteClass) == PALETTE_BYTES);

// The palette last made the hardware palette.
extern PaletteClass ActivePalette;

void Fade_Masked_To_Black(PaletteClass& palette, int ratio, const uint8_t* mask);
void Fade_Masked_Toward(PaletteClass& palette, int ratio, const PaletteClass& target, const uint8_t* mask);
int Closest_Palette_Color(const PaletteClass& palette, const RGBClass& colour);
void Set_Palette(const PaletteClass& palette);
void Set_Palette(const void* palette);  // 768 bytes
void Set_Palette_Entry(PaletteClass* palette, int index, const RGBClass& colour);
// The step-wise fade; without a running system timer the steps follow each
// other without waiting.
void Fade_Palette_Timed(const PaletteClass& target, int ticks, void (*callback)());
// Time per step (1/256 ticks) and the step of the stepwise fade.
void Fade_Step_Size(const PaletteClass& target, int ticks, int& time_per_step, int& step);
bool Step_Palette(const PaletteClass& target, int step);
bool Step_Entry_Toward(PaletteClass& palette, int index, int target_index);
void Build_Fade_Table(const PaletteClass* palette, uint8_t* table, int target_index, int fraction);
RGBClass HSV_To_RGB(int hue, int saturation, int value);

// A palette file: exactly 768 bytes, every component 0..63.
bool Load_Palette(const char* name, PaletteClass& palette);
bool Palette_From_Memory(const void* data, size_t size, PaletteClass& palette);

// The ticks the timed fades count: the system timer's (0 without one).
uint32_t Palette_Ticks();
// Whether those ticks move; the fades do not wait without them.
bool Palette_Clock_Runs();
