// The real display: opens an SDL2 window (under a virtual X server in CI),
// shows a known picture through a known palette and reads the window's
// pixels back. Skipped without a display unless VANTREL_REQUIRE_DISPLAY is
// set, in which case a window that cannot open fails the test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/platform.h"
#include "platform/video.h"
#include "platform/window.h"
#include "support/program.h"
#include "support/testsupport.h"

namespace {

using namespace platform;

VideoColour Known_Colour(int i)
{
    return VideoColour{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 7) & 255), 0};
}

uint8_t Known_Pixel(int x, int y)
{
    return static_cast<uint8_t>((x * 3 + y * 5 + (x / 16) * (y / 16)) & 255);
}

void Draw_Known_Picture(VideoSurface* primary, int height)
{
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_EQ(Video_Lock_Surface(primary, &pixels, &pitch), VIDEO_OK);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < 640; ++x) pixels[y * pitch + x] = Known_Pixel(x, y);
    }
    ASSERT_EQ(Video_Unlock_Surface(primary), VIDEO_OK);  // the last unlock shows it
}

// Compares what the window shows with the picture scaled by a whole factor.
void Expect_Shown(int width, int height)
{
    std::vector<uint32_t> shown;
    int shown_w = 0;
    int shown_h = 0;
    ASSERT_TRUE(Video_Read_Shown_Pixels(shown, shown_w, shown_h));
    ASSERT_GT(shown_w, 0);
    int scale = shown_w / width;
    ASSERT_GE(scale, 1);
    ASSERT_EQ(shown_w, width * scale);
    ASSERT_EQ(shown_h, height * scale);
    int wrong = 0;
    for (int y = 0; y < shown_h && wrong < 5; ++y) {
        for (int x = 0; x < shown_w && wrong < 5; ++x) {
            VideoColour c = Known_Colour(Known_Pixel(x / scale, y / scale));
            uint32_t want = (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
            uint32_t got = shown[static_cast<size_t>(y) * shown_w + x];
            if (got != want) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") at scale " << scale << ": " << std::hex << got
                              << " instead of " << want;
                ++wrong;
            }
        }
    }
}

class RealWindow : public testing::Test {
protected:
    void SetUp() override
    {
        Video_Stop();
        // An X server of these tests' own: beside other programs' windows on
        // the shared one, the search for this window by its title from
        // outside has come back empty.
        if (Display_Present()) {
            Server = std::make_unique<program::PrivateXServer>();
            if (!Server->Display.empty()) {
                const char* shared = std::getenv("DISPLAY");
                SharedDisplay = shared != nullptr ? shared : "";
                setenv("DISPLAY", Server->Display.c_str(), 1);
            }
        }
        if (!Display_Present()) {
            if (testsupport::Display_Required()) FAIL() << "VANTREL_REQUIRE_DISPLAY is set but there is no display";
            GTEST_SKIP() << "no display";
        }
        setenv("VANTREL_VIDEO", "sdl2", 1);
        PlatformInfo info = Platform_Start();
        Started = true;
        if (std::string(info.Video) != "sdl2") {
            if (testsupport::Display_Required()) FAIL() << "the SDL2 display did not start";
            GTEST_SKIP() << "the SDL2 display did not start";
        }
        if (!Create_Main_Window("Vantrel test", 640, 400)) {
            if (testsupport::Display_Required()) FAIL() << "the window did not open";
            GTEST_SKIP() << "the window did not open";
        }
    }
    void TearDown() override
    {
        if (Started) Platform_Stop();
        setenv("VANTREL_VIDEO", "headless", 1);
        if (!SharedDisplay.empty()) setenv("DISPLAY", SharedDisplay.c_str(), 1);
        Server.reset();
    }
    bool Started = false;
    std::unique_ptr<program::PrivateXServer> Server;
    std::string SharedDisplay;
};

// Resizes the client area and waits (boundedly) for the window system.
bool Resize_To(int width, int height)
{
    Set_Window_Client_Size(width, height);
    for (int i = 0; i < 200; ++i) {
        Pump_Window_Events();
        int w = 0;
        int h = 0;
        Get_Window_Client_Size(w, h);
        if (w == width && h == height) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(RealWindow, ShowsThePrimaryThroughThePaletteAtWholeScales)
{
    ASSERT_EQ(Video_Set_Mode(640, 400, 8), VIDEO_OK);
    VideoColour palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = Known_Colour(i);
    ASSERT_EQ(Video_Set_Palette(0, 256, palette), VIDEO_OK);
    VideoSurface* primary = Video_Create_Surface(true, 0, 0);
    ASSERT_NE(primary, nullptr);

    ASSERT_TRUE(Resize_To(640, 400));
    Draw_Known_Picture(primary, 400);
    Expect_Shown(640, 400);

    ASSERT_TRUE(Resize_To(1280, 800));
    Pump_Window_Events();
    Expect_Shown(640, 400);

    // A 480-line mode shows all 480 lines; the game draws its 400 at y = 40.
    ASSERT_EQ(Video_Set_Mode(640, 480, 8), VIDEO_OK);
    ASSERT_TRUE(Video_Surface_Is_Lost(primary));
    ASSERT_EQ(Video_Restore_Surface(primary), VIDEO_OK);
    ASSERT_EQ(Video_Surface_Height(primary), 480);
    ASSERT_TRUE(Resize_To(640, 480));
    Draw_Known_Picture(primary, 480);
    Expect_Shown(640, 480);
    Video_Release_Surface(primary);
}

}  // namespace

namespace {

// Keys and the pointer through the window system's own event queue: the
// pointer comes out in view coordinates with the window's scale taken off.
TEST_F(RealWindow, InputComesOutAsWindowsMessages)
{
    ASSERT_EQ(Video_Set_Mode(640, 400, 8), VIDEO_OK);
    VideoSurface* primary = Video_Create_Surface(true, 0, 0);
    ASSERT_NE(primary, nullptr);
    Draw_Known_Picture(primary, 400);
    ASSERT_TRUE(Resize_To(1280, 800));
    Pump_Window_Events();
    Clear_Window_Messages();
    Reset_Input_State();

    InputEvent e;
    e.Kind = InputEvent::POINTER_MOVE;
    e.X = 201;
    e.Y = 101;
    ASSERT_TRUE(Push_Window_System_Event(e));
    e.Kind = InputEvent::BUTTON_DOWN;
    e.Button = 3;
    ASSERT_TRUE(Push_Window_System_Event(e));
    e.Kind = InputEvent::KEY_DOWN;
    e.Scancode = 0x04;  // A
    ASSERT_TRUE(Push_Window_System_Event(e));
    Pump_Window_Events();

    std::vector<WindowMessage> got;
    WindowMessage m;
    while (Peek_Window_Message(m, true)) {
        if (m.Message == WM_MOUSEMOVE || m.Message == WM_RBUTTONDOWN || m.Message == WM_KEYDOWN) got.push_back(m);
    }
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0].Message, WM_MOUSEMOVE);
    EXPECT_EQ(got[0].LParam, (50 << 16) | 100) << "half of the window's pixels at scale 2";
    EXPECT_EQ(got[1].Message, WM_RBUTTONDOWN);
    EXPECT_EQ(got[1].LParam, (50 << 16) | 100);
    EXPECT_EQ(got.back().Message, WM_KEYDOWN);
    EXPECT_EQ(got.back().WParam, static_cast<uint32_t>('A'));

    // The pointer leaving the window comes out once; a move brings it back.
    EXPECT_TRUE(Pointer_In_Window());
    e.Kind = InputEvent::POINTER_LEAVE;
    ASSERT_TRUE(Push_Window_System_Event(e));
    ASSERT_TRUE(Push_Window_System_Event(e));
    Pump_Window_Events();
    int leaves = 0;
    while (Peek_Window_Message(m, true)) leaves += m.Message == WM_MOUSELEAVE ? 1 : 0;
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(Pointer_In_Window());
    e.Kind = InputEvent::POINTER_MOVE;
    ASSERT_TRUE(Push_Window_System_Event(e));
    Pump_Window_Events();
    EXPECT_TRUE(Pointer_In_Window());
    Video_Release_Surface(primary);
    Reset_Input_State();
}

}  // namespace

namespace {

// Another client destroys the window (as xdotool's windowclose does): the
// program hears WM_DESTROY and lives on to end by its own way out, where
// the window system's library would otherwise end it at its next request.
TEST_F(RealWindow, AWindowDestroyedFromOutsideComesOutAsDestroy)
{
    VANTREL_SKIP_UNLESS(std::system("command -v xdotool >/dev/null 2>&1") == 0, "no xdotool");
    Destroy_Main_Window();
    std::string title = "Vantrel destroyed " + std::to_string(getpid());
    ASSERT_TRUE(Create_Main_Window(title.c_str(), 640, 400));
    ASSERT_EQ(Video_Set_Mode(640, 400, 8), VIDEO_OK);
    VideoSurface* primary = Video_Create_Surface(true, 0, 0);
    ASSERT_NE(primary, nullptr);
    Draw_Known_Picture(primary, 400);
    Pump_Window_Events();
    // Bounded: a window the search never finds fails the test, not hangs it.
    std::string command =
        "timeout 30 xdotool search --sync --limit 1 --name '^" + title + "$' windowclose >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    bool destroyed = false;
    for (int i = 0; i < 500 && !destroyed; ++i) {
        // The game keeps drawing until it hears of it.
        Draw_Known_Picture(primary, 400);
        Pump_Window_Events();
        WindowMessage m;
        while (Peek_Window_Message(m, true)) destroyed |= m.Message == WM_DESTROY;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(destroyed);
    Video_Release_Surface(primary);
    Destroy_Main_Window();
    Pump_Window_Events();
}

}  // namespace
