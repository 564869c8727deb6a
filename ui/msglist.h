// The on-screen message list at the top of the tactical view: player and
// game messages (alliances, chat, notices), each in a colour and style and
// with its own life time, drawn as a column of rows from the list's corner
// whenever the screen is rendered.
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

    // Empties the list and lays it out: the first row at (x, y), rows
    // line_height pixels apart, at most max_messages rows (14 at most; 0 or
    // less: only the 14 lines limit) of at most max_chars characters (40 at
    // most). The edit line sits at (edit_x, edit_y), or takes the first row
    // when either is -1; typing past the limit cuts the typed text between
    // split_from and split_to when bit 0 of can_overflow is set.
    void Init(int x, int y, int max_messages, int max_chars, int line_height, int edit_x, int edit_y,
              int can_overflow, int split_from, int split_to);
    // The pixel width every line is cut to (not wrapped); -1, as before the
    // first call, draws each line whole.
    void Set_Width(int width) { ClipWidth = width; }
    // Draws the lines into the draw page, oldest in the top row, each in its
    // colour scheme and print style; the text is printed as it stands.
    void Draw() const;

    // Adds a line, the oldest going when the list is full; the stored line,
    // or null when the rows the list is laid out for hold no line to drop.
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
    int32_t ListX = 0;
    int32_t ListY = 0;
    int32_t MessageLimit = 0;
    int32_t CharLimit = 0;
    int32_t LineHeight = 0;
    int32_t ClipWidth = -1;
    int32_t EditX = 0;
    int32_t EditY = 0;
    bool CanOverflow = false;
    bool EditTakesRow = false;
    int32_t SplitFrom = 0;
    int32_t SplitTo = 0;
};

// The game's message list, built empty with the global objects.
extern MessageListClass MessageList;
