// The layer of the screen chain for the row of tabs along the top of the
// screen: the options tab, which opens the options through a command event,
// the credits tab whose counter runs toward the player's money with a
// ticking sound, and, while the scenario's mission timer runs, the timer tab
// announcing the time left.
#pragma once

#include <cstdint>

#include "display/sidebar.h"
#include "library/timer.h"

// "TABS.SHP": 0 the plain tab, 1 pressed, 2 and 4 the timer tab plain and
// highlighted, 6 the credits tab. Null until Init_Once finds it.
extern const void* TabShapes;

// The money shown on the credits tab, stepping toward the player's.
class CreditCounterClass {
public:
    CreditCounterClass() : CounterRedraw(0), IsRising(0), IsAudible(0) {}

    // Follows the player's available money (never below 0): at once when
    // forced, otherwise a sixteenth of the gap a step (1..143), every frame
    // upwards and every third frame downwards.
    void AI(bool forced);
    // Draws the counter (and the mission timer) when forced or moved, with
    // the step's tick and the timer's announcements.
    void Graphic_Logic(bool forced);

    // The counter's 16 bytes of the saved map record.
    void Walk(RecordWalker& w);

    int32_t Credits = 0;
    int32_t Current = 0;
    uint32_t CounterRedraw : 1;
    uint32_t IsRising : 1;
    uint32_t IsAudible : 1;
    int32_t Countdown = 0;
    // Not in the record: the time last announced, so that a paused game
    // drawing the same time again says it once; forgotten once the time
    // moves past a call or the timer stops, so a later game's timer (or a
    // new counter) announces it again.
    int LastAnnounced = -1;
};

// The mission timer as the timer tab prints it: hours, minutes and seconds
// with text 2 from an hour up, else minutes and seconds with text 3.
void Format_Mission_Time(int frames, char* buffer, int size);
// The speech announcing the frames left, -1 when none is due.
int Mission_Time_Speech(int frames);

class TabClass : public SidebarClass {
public:
    TabClass() : TabRedraw(0) {}

    void Init_Once() override;
    // A left press on the options tab queues the options; the counter
    // steps; then the layers below.
    void Update(int& key, int x, int y) override;
    void Draw_Layer(bool complete) override;
    // The options tab pressed (left) or the credits tab (right), as the
    // options dialog shows it.
    void Draw_Pressed_Tab(bool right);
    // The shapes of the screen (tabs, sidebar and its buttons, power bar,
    // radar, map) forgotten, as the archives they lay in close; the next
    // start and the next scenario look them up again.
    void Forget_Shapes();

    // The layer's 29 bytes of the saved map record.
    void Walk(RecordWalker& w);

    CreditCounterClass CreditCounter;
    CountdownClass<FrameTickSource> TimerFlashTimer{0};
    uint32_t TabRedraw : 1;
};
