// The screen of a started game for the sidebar, power bar and tab row:
// the headless display and the manual clock in a copy of the data set with
// its archives, fonts, texts and schemes; the map's heaps and cells; the
// player's house (Greece); the screen's layers set up once and the sidebar
// shown; the announcer busy so that asked-for lines can be read.
#pragma once

#include <gtest/gtest.h>

#include "display/mapfixture.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "shell/event.h"
#include "shell/speech.h"
#include "shell/textstring.h"
#include "support/announcer.h"
#include "ui/uifixture.h"

class SidebarWorld : public ::testing::Test {
protected:
    SidebarWorld() : Saved(PlayerPtr)
    {
        Player = new HouseClass(1);
        PlayerPtr = Player;
        Player->ActLike = 1;
        Map.Init_Once();
        Map.Clear_State();
        Map.Init_Buttons();
        Map.Activate(1);
        // The counter as constructed: no new scenario resets it, so one
        // test's countdown would hold back the next one's first step.
        Map.CreditCounter = CreditCounterClass();
        OutList.Clear();
        testsupport::BusyAnnouncer::Take();
    }
    ~SidebarWorld() override
    {
        Map.Activate(0);
        Map.Clear_State();
        ScreenGadgets = nullptr;
        OutList.Clear();
        PlayerPtr = Saved;
    }

    // One pass of the screen's input with the key and mouse the platform
    // layer was given; the key left over.
    static int Input_Pass()
    {
        int key = 0, x = 0, y = 0;
        Map.Input(key, x, y);
        return key;
    }
    // A press and release of a mouse button at a place, far apart in time
    // from any other so that no double click is made.
    static void Click(int x, int y, int button = 1)
    {
        platform::Manual_Clock_Advance(600);
        Button(true, x, y, button);
        Input_Pass();
        Button(false, x, y, button);
        Input_Pass();
    }
    // The line asked for since the last look.
    static int Spoken() { return testsupport::BusyAnnouncer::Take(); }
    static int Speech(const char* name)
    {
        for (int n = 0; n < VOX_COUNT; ++n) {
            if (std::string(SpeechNames[n]) == name) return n;
        }
        return VOX_NONE;
    }

    UiScreen Screen;
    MapFixture Fixture;
    testsupport::BusyAnnouncer Announcer;
    HouseClass* Player = nullptr;

private:
    HouseClass* Saved;
};
