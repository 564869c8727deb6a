// The frame's command events: the orders of the frame are exchanged and
// carried out at one fixed step of the frame, on every machine alike.
#pragma once

// Moves this frame's events from the outgoing list to the execution list
// and executes those due. No kind of event exists yet, so nothing is ever
// queued and the pass finds nothing to do.
void Process_Event_Queue();
