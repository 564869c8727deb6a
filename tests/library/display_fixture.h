// A headless display for the drawing tests: mode 640x400 set through the
// display manager, faults cleared, the focus on.
#pragma once

#include <gtest/gtest.h>

#include "library/buffer.h"
#include "library/ddraw.h"
#include "platform/video.h"
#include "platform/window.h"

class DisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::Video_Stop();
        platform::Video_Reset_Faults();
        platform::Video_Start(false);
        platform::Create_Main_Window("test", 640, 400);
        AppInFocus = 1;
        TheSurfaceList.Set_Focus(1);
        ASSERT_TRUE(Set_Video_Mode(640, 400, 8));
    }
    void TearDown() override
    {
        TheSurfaceList.Release_All();
        Restore_Video_Mode();
        platform::Video_Stop();
        platform::Video_Reset_Faults();
        AppInFocus = 1;
        LostSurfaceCallback = nullptr;
        RestoreFailedCallback = nullptr;
        PrimarySurface = nullptr;
    }
};
