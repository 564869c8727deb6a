/*
 * Gives the event step an empty body: calling it changes nothing.
 */
#include "shell/events.h"

void Process_Event_Queue() {}
