/*
 * Steps a door through its pictures: the two start methods set the state and the stage count,
 * Process advances on a countdown until the state settles, and Current_Stage turns the count into
 * a picture.
 */
#include "model/door.h"

void DoorClass::Start(DoorStateType state, int rate, int stages)
{
    State = state;
    LastStage = uint8_t(stages - 1);
    Stage = 0;
    StageTimer.Set(uint32_t(rate < 0 ? 0 : rate));
    Rate = rate;
}

bool DoorClass::Start_Opening(int rate, int stages)
{
    if (State != DOOR_CLOSED && State != DOOR_CLOSING) return false;
    // A closing door turned back starts its count again from the top.
    Start(DOOR_OPENING, rate, stages);
    return true;
}

bool DoorClass::Start_Closing(int rate, int stages)
{
    if (State != DOOR_OPENING && State != DOOR_OPEN) return false;
    Start(DOOR_CLOSING, rate, stages);
    return true;
}

void DoorClass::Process()
{
    if (StageTimer.Value() != 0 || Rate == 0) return;
    Stage++;
    StageTimer.Set(uint32_t(Rate));
    if (Stage >= LastStage) {
        StageTimer.Set(0);
        Rate = 0;
        if (State == DOOR_OPENING) State = DOOR_OPEN;
        if (State == DOOR_CLOSING) State = DOOR_CLOSED;
    }
    IsToRedraw = 1;
}

int DoorClass::Current_Stage() const
{
    // With 5 stages LastStage is 4: opening shows 0, 1, 2, 3 and then stays on 3, closing shows 3
    // back to 0.
    switch (State) {
    case DOOR_OPENING: return Stage;
    case DOOR_OPEN: return LastStage - 1;
    case DOOR_CLOSING: return LastStage - 1 - Stage;
    default: return 0;
    }
}
