// The on-screen message list: a short column of text lines (game notices,
// chat lines from other players), each for a limited time, and an edit line
// in which the player types a chat line. During play it stands at the top
// left of the tactical view, the edit line in its first row; the network
// set-up dialogs lay it out again for their chat panes and hand it their
// keys. Each shown line is a plain label the list makes, owns and deletes;
// the texts live in the list's own slots.
#pragma once

#include <cstdint>

#include "ui/dialog.h"
#include "ui/label.h"

class MessageListClass {
public:
    static constexpr int MAX_MESSAGES = 14;
    static constexpr int MAX_TEXT = 70;
    static constexpr int MAX_CHARS = 40;

    // Results of Input.
    enum {
        INPUT_NONE = 0,       // nothing changed
        INPUT_ADDED = 1,      // a character was typed
        INPUT_REMOVED = 2,    // a character was rubbed out, or Escape closed the line
        INPUT_ENDED = 3,      // Return ended the line: Get_Edit_Text is to be sent
        INPUT_OVERFLOWED = 4  // the line was full: Get_Overflow_Text is to be sent now
    };

    MessageListClass();
    ~MessageListClass();
    MessageListClass(const MessageListClass&) = delete;
    MessageListClass& operator=(const MessageListClass&) = delete;

    // Empties the list (and closes the edit line) and lays it out: the first
    // row at (x, y), rows line_height pixels apart, at most max_messages
    // rows (14 at most; 0 or less: only the 14 text slots limit) of message
    // bodies of at most max_chars characters (40 at most). The edit line
    // sits at (edit_x, edit_y), or takes the first row when either is -1;
    // with bit 0 of can_overflow, typing past the limit cuts the typed text
    // at a blank between the characters split_from and split_to.
    void Init(int x, int y, int max_messages, int max_chars, int line_height, int edit_x, int edit_y,
              int can_overflow, int split_from, int split_to);

    // Shows "name:text" (or the text alone) in a colour scheme number and a
    // print style for timeout ticks (-1: until pushed out); the oldest line
    // goes when the rows are full. The line's label, or null when the rows
    // hold no message to drop or no text slot is free.
    PlainLabelClass* Add_Message(const char* name, int32_t id, const char* text, int color, TextPrintStyle style,
                                 int32_t timeout);
    // Adds the text to the body of the oldest line of that id that starts
    // with the name, cutting the front of the body to keep it within the
    // character limit; true when it was appended.
    bool Append_To_Message(const char* name, int32_t id, const char* text, int32_t timeout);

    // Opens the edit line with a fixed prefix and a cursor character (0
    // none); its label, or null when it is open already.
    PlainLabelClass* Start_Edit(int color, TextPrintStyle style, const char* prefix, char cursor);
    void End_Edit();
    // The typed text (after the prefix); still there after the line closed.
    const char* Get_Edit_Text() const { return EditText + PrefixLength; }
    // The front of the typed text that the last overflow cut off; the
    // chat code empties it once it is sent.
    char* Get_Overflow_Text() { return OverflowText; }
    void Set_Edit_Color(int color);
    // One key for the edit line (an INPUT_ value); a key the open edit line
    // takes is set to 0.
    int Input(int& key);

    // Drops the messages whose time is up; true when one went.
    bool Expire();
    // Draws the edit line and the messages into the draw page.
    void Draw();
    // The rows in use: the messages, and the edit line while it takes a row.
    int Num_Messages() const;
    // The pixel width every line is cut to (not wrapped); -1, as before the
    // first call, draws each line whole.
    void Set_Width(int width);

    // Drops every message line, keeping the layout and the edit line.
    void Clear();
    // The message lines oldest first; null outside 0 .. count - 1.
    const PlainLabelClass* Get_Message(int index) const;
    bool Is_Editing() const { return IsEditing; }

private:
    // Cuts the front of the text at a blank at or after from (backward: at
    // or before to); copies it to destination when given; the count cut.
    static int Cut_Text(char* destination, char* text, int from, int to, bool backward);
    // Gives each message its row, under the edit line when it takes one.
    void Place_Lines();
    // Takes the label off the list, frees its slot and deletes it.
    void Drop(PlainLabelClass* label);
    int Message_Count() const;
    int Typed_Length() const { return EditLength - PrefixLength; }

    PlainLabelClass* LabelList = nullptr;
    int32_t ListX = 0;
    int32_t ListY = 0;
    int32_t MessageLimit = 0;
    int32_t CharLimit = 0;
    int32_t LineHeight = 0;
    bool CanOverflow = false;
    bool IsEditing = false;
    bool EditTakesRow = false;
    int32_t EditX = 0;
    int32_t EditY = 0;
    PlainLabelClass* EditLabel = nullptr;
    char EditText[MAX_TEXT] = {};
    char OverflowText[MAX_TEXT] = {};
    int32_t EditLength = 0;
    int32_t PrefixLength = 0;
    char CursorChar = 0;
    int32_t SplitFrom = 0;
    int32_t SplitTo = 0;
    char SlotText[MAX_MESSAGES][MAX_TEXT] = {};
    uint8_t SlotFree[MAX_MESSAGES] = {};
};

// The game's message list, built empty with the global objects.
extern MessageListClass MessageList;
