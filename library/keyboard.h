// The keyboard queue: every key and mouse-button message becomes a 16-bit
// event in one ring, which the gadgets, the tactical display and the shell
// read back. A mouse event is followed in the ring by the pointer's x and y.
// Asks of its caller: a keyboard made (it becomes TheKeyboard; without one
// the readers answer 0) and the window messages pumped
// (Pump_Window_Messages), which bring the keys.
#pragma once

#include <cstdint>

#include "platform/window.h"

// Event bits above the key's low byte.
constexpr uint16_t KN_SHIFT_BIT = 0x100;
constexpr uint16_t KN_CTRL_BIT = 0x200;
constexpr uint16_t KN_ALT_BIT = 0x400;
constexpr uint16_t KN_RLSE_BIT = 0x800;
constexpr uint16_t KN_VK_BIT = 0x1000;  // the key has no character
constexpr uint16_t KN_DOUBLE_BIT = 0x2000;

// The mouse buttons' keys.
constexpr uint16_t KN_LMOUSE = 1;
constexpr uint16_t KN_RMOUSE = 2;
constexpr uint16_t KN_MMOUSE = 4;

class KeyboardClass {
public:
    static constexpr int RING_SIZE = 256;

    // Builds the tables, empties the ring and becomes TheKeyboard.
    KeyboardClass();
    ~KeyboardClass();
    KeyboardClass(const KeyboardClass&) = delete;
    KeyboardClass& operator=(const KeyboardClass&) = delete;

    void Handle_Window_Message(const platform::WindowMessage& message);
    // Queues a key with the modifier state of the platform at this moment.
    bool Queue_Key_Message(int key, bool release, bool double_click);
    // One ring entry; false, storing nothing, when the ring is full.
    bool Queue_Event(uint16_t value);

    uint16_t Peek_Event();
    uint16_t Next_Event();
    uint16_t Wait_Event();
    void Flush();
    bool Is_Key_Held(int key) const;
    static bool Is_Mouse_Event(uint16_t event);

    // Entries in the ring now.
    int Queued() const { return (RingTail - RingHead + RING_SIZE) % RING_SIZE; }

    int32_t EventMouseX = 0;
    int32_t EventMouseY = 0;
    uint8_t CharToKey[256] = {};
    uint8_t KeyToChar[2048] = {};

private:
    // A mouse event and its position go in together or not at all, so that a
    // full ring never leaves an event without its x and y.
    bool Queue_Mouse_Event(int key, bool release, bool double_click, int32_t position);
    uint16_t Make_Event(int key, bool release, bool double_click) const;
    bool Room_For(int entries) const { return RING_SIZE - 1 - Queued() >= entries; }
    uint16_t Take();

    uint16_t EventRing[RING_SIZE] = {};
    uint8_t KeyClass[256] = {};
    int32_t RingHead = 0;
    int32_t RingTail = 0;
};

extern KeyboardClass* TheKeyboard;

// Dispatches every waiting window message to the window procedure; stops at
// (and takes) WM_QUIT.
void Pump_Window_Messages();

uint16_t Peek_Key_Event();
uint16_t Peek_Key_Event_Lower();
uint16_t Wait_Key_Event_Lower();
uint16_t Wait_Key_Char();
void Flush_Key_Events();
bool Is_Key_Down(int key);
uint16_t Key_Event_To_Char(uint16_t event);
uint16_t Char_Event_To_Key(uint16_t event);
void Split_Key_Flags(uint16_t& event, int& shift, int& control, int& alt, int& release, int& double_click);
int Char_To_Upper(int character);
