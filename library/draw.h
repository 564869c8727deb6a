// The basic drawing operations on view ports: lines, rectangles, pixels,
// remapping and rectangle copies, in software or, between display surfaces,
// by the display. The plain routines expect a locked view; the wrappers lock,
// draw only when the lock succeeded, and always unlock.
// Asks of its caller (library/hooks.h): whether rectangle fills may use the
// hardware fill (HardwareFills).
#pragma once

#include <cstdint>

#include "library/buffer.h"

// On a locked view.
void Draw_Line(ViewPortClass& view, int x1, int y1, int x2, int y2, int colour);
// Both corners included; the coordinates are read as signed 16-bit values.
void Fill_Rect(ViewPortClass& view, int x1, int y1, int x2, int y2, int colour);
void Clear_View(ViewPortClass& view, int colour);
void Put_Pixel(ViewPortClass& view, int x, int y, int colour);
int Get_Pixel(ViewPortClass& view, int x, int y);
void Remap_View_Rect(ViewPortClass& view, int x, int y, int width, int height, const uint8_t* table);
// Both views locked. Clipped to both views; overlapping rectangles of one
// buffer copy correctly; with transparent, source colour 0 is skipped.
int32_t Blit_View(ViewPortClass& source, ViewPortClass& destination, int sx, int sy, int dx, int dy, int width,
                  int height, bool transparent);

// Lock wrappers.
void Draw_View_Line(ViewPortClass& view, int x1, int y1, int x2, int y2, int colour);
void Draw_Rect(ViewPortClass& view, int x1, int y1, int x2, int y2, int colour);
void Clear_View_Locked(ViewPortClass& view, int colour);
void Put_View_Pixel(ViewPortClass& view, int x, int y, int colour);
int Get_View_Pixel(ViewPortClass& view, int x, int y);
void* Print_View_Text(ViewPortClass& view, const char* text, int x, int y, int foreground, int background);
void Fill_View_Rect(ViewPortClass& view, int x1, int y1, int x2, int y2, int colour);
int32_t Blit_View_To_View(ViewPortClass& source, ViewPortClass& destination, int sx, int sy, int dx, int dy,
                          int width, int height, bool transparent);

// Clipping for callers that clip themselves: -1 wholly outside, 0 wholly
// inside, 1 cut down.
int Clip_Rect(int& x, int& y, int& width, int& height, int window_width, int window_height);
bool Keep_Rect_Inside(int& x, int& y, int width, int height, int area_width, int area_height);
