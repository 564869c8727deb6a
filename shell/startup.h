// Program start-up and the emergency exits.
#pragma once

// The allocator's out-of-memory callback: tells the player and ends the
// program. Never returns.
[[noreturn]] void Memory_Error_Exit();

// Stops sound and lets go of the cursor and the system timer; every fatal
// exit path and the normal exit run it.
void Release_System_Objects();
