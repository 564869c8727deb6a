// Program start-up and the emergency exits.
#pragma once

// The allocator's out-of-memory callback: tells the player and ends the
// program. Never returns.
[[noreturn]] void Memory_Error_Exit();
