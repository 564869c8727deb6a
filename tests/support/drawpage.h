// The hidden page as the whole 640 x 400 screen of a drawing test: cleared
// to colour 0, the draw page, and text window 0 spanning it; the window and
// the draw page put back and the page freed as it goes.
#pragma once

#include <cstdint>

#include "library/buffer.h"
#include "library/draw.h"
#include "library/textwin.h"

namespace testsupport {

class DrawPage {
public:
    DrawPage()
    {
        HiddenPage.Init(640, 400, nullptr, 0, 0);
        for (int i = 0; i < WINDOW_FIELDS; ++i) SavedWindow[i] = TextWindowTable[0][i];
        TextWindowTable[0][WINDOWX] = 0;
        TextWindowTable[0][WINDOWY] = 0;
        TextWindowTable[0][WINDOWWIDTH] = 640;
        TextWindowTable[0][WINDOWHEIGHT] = 400;
        Clear_View_Locked(HiddenPage, 0);
        SavedPage = Set_Draw_Page(&HiddenPage);
    }
    ~DrawPage()
    {
        Set_Draw_Page(SavedPage);
        for (int i = 0; i < WINDOW_FIELDS; ++i) TextWindowTable[0][i] = SavedWindow[i];
        HiddenPage.Init(0, 0, nullptr, 0, 0);
    }
    DrawPage(const DrawPage&) = delete;
    DrawPage& operator=(const DrawPage&) = delete;

    // The colour of a pixel of the page.
    static int Pixel(int x, int y)
    {
        HiddenPage.Lock();
        int colour = Get_Pixel(HiddenPage, x, y);
        HiddenPage.Unlock();
        return colour;
    }

private:
    int32_t SavedWindow[WINDOW_FIELDS] = {};
    ViewPortClass* SavedPage = nullptr;
};

}  // namespace testsupport
