// The door of a transport or a building: opened and closed in stages, one
// stage every so many frames, so the owner can draw each picture in turn.
// A plain record saved with its owner.
#pragma once

#include <cstdint>

#include "library/timer.h"

class DoorClass {
public:
    enum DoorStateType : uint8_t { DOOR_CLOSED = 0, DOOR_OPENING = 1, DOOR_OPEN = 2, DOOR_CLOSING = 3 };

    DoorClass() : Stage(0), StageTimer(0), Rate(0), LastStage(0), State(DOOR_CLOSED), IsToRedraw(0) {}

    // Start moving with a stage every rate frames over the stage count (the
    // pictures used are 0 .. count - 2). Opening is accepted only from closed
    // or closing, closing only from opening or open; a refused start leaves
    // the door as it was.
    bool Start_Opening(int rate, int stages);
    bool Start_Closing(int rate, int stages);

    // The per-frame step: passes a stage when its frames are up; after the
    // last stage the door stands open or closed.
    void Process();

    // The picture stage to draw now.
    int Current_Stage() const;

    DoorStateType State_Of() const { return DoorStateType(State); }
    bool Is_Door_Open() const { return State == DOOR_OPEN; }
    bool Is_Door_Closed() const { return State == DOOR_CLOSED; }

    // A stage has passed since the owner last cleared this: it redraws.
    bool Is_To_Redraw() const { return IsToRedraw != 0; }
    void Clear_Redraw() { IsToRedraw = 0; }

    int32_t Stage;                              // stages passed since the door started moving
    CountdownClass<FrameTickSource> StageTimer; // frames to the next stage
    int32_t Rate;                               // frames per stage while moving, 0 when still
    uint8_t LastStage;                          // the stage count of the movement, less 1
    uint8_t State;
    uint8_t IsToRedraw : 1;

private:
    void Start(DoorStateType state, int rate, int stages);
};
