// What the input code needs from the rest of the platform layer and offers
// to it. Inside the platform layer only.
#pragma once

#include "platform/window.h"

namespace platform::input {

// Called for every message taken off the queue: key and button messages set
// the key states that Get_Key_State reports.
void Note_Taken(const WindowMessage& message);

}  // namespace platform::input
