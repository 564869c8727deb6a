// The on-screen message list at the top of the tactical view: player and
// game messages (alliances, chat, notices), each in a colour and style and
// with its own life time. The list holds the lines; drawing them comes with
// the gadgets that show them.
#pragma once

#include <cstdint>

class MessageListClass {
public:
    static constexpr int MAX_MESSAGES = 14;
    static constexpr int MAX_TEXT = 70;

    struct Message {
        char Text[MAX_TEXT];  // "name:text", or the text alone, cut to fit
        int32_t ID;
        int8_t Color;     // a colour scheme number
        uint32_t Style;   // the print style
        int32_t Timeout;  // system ticks, -1 never
        uint32_t Expiry;  // the system tick it goes at; 0 never
    };

    MessageListClass() = default;

    // Adds a line, the oldest going when the list is full; the stored line.
    const Message* Add_Message(const char* name, int32_t id, const char* text, int color, uint32_t style,
                               int32_t timeout);
    // Drops the messages whose time is up; true when one went.
    bool Expire();
    // Drops every line.
    void Clear() { Count = 0; }

    // The lines shown now.
    int Num_Messages() const { return Count; }
    // The lines oldest first; null outside 0 .. Num_Messages() - 1.
    const Message* Get_Message(int index) const;

private:
    void Remove(int index);

    Message Lines[MAX_MESSAGES] = {};
    int Count = 0;
};

// The game's message list, built empty with the global objects.
extern MessageListClass MessageList;
