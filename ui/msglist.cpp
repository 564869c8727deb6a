#include "ui/msglist.h"

#include <cstdio>
#include <cstring>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/timer.h"
#include "ui/dialog.h"
#include "ui/scheme.h"

MessageListClass MessageList;

const MessageListClass::Message* MessageListClass::Add_Message(const char* name, int32_t id, const char* text,
                                                               int color, uint32_t style, int32_t timeout)
{
    if (MessageLimit > 0 && Count + 1 > MessageLimit) {
        if (Count == 0) return nullptr;
        Remove(0);
    }
    if (Count == MAX_MESSAGES) Remove(0);
    Message& line = Lines[Count++];
    line = Message{};
    if (text == nullptr) text = "";
    if (name != nullptr) {
        std::snprintf(line.Text, sizeof(line.Text), "%s:%s", name, text);
    } else {
        std::snprintf(line.Text, sizeof(line.Text), "%s", text);
    }
    line.ID = id;
    line.Color = int8_t(color);
    line.Style = style;
    line.Timeout = timeout;
    // A tick count of 0 means never, so a line due at tick 0 goes at 1.
    if (timeout >= 0) {
        line.Expiry = Current_Tick() + uint32_t(timeout);
        if (line.Expiry == 0) line.Expiry = 1;
    }
    return &line;
}

bool MessageListClass::Expire()
{
    bool removed = false;
    uint32_t now = Current_Tick();
    for (int index = 0; index < Count;) {
        uint32_t expiry = Lines[index].Expiry;
        if (expiry != 0 && int32_t(now - expiry) >= 0) {
            Remove(index);
            removed = true;
        } else {
            ++index;
        }
    }
    return removed;
}

const MessageListClass::Message* MessageListClass::Get_Message(int index) const
{
    if (index < 0 || index >= Count) return nullptr;
    return &Lines[index];
}

void MessageListClass::Remove(int index)
{
    if (index < 0 || index >= Count) return;
    std::memmove(&Lines[index], &Lines[index + 1], sizeof(Message) * size_t(Count - index - 1));
    --Count;
}

void MessageListClass::Init(int x, int y, int max_messages, int max_chars, int line_height, int edit_x, int edit_y,
                            int can_overflow, int split_from, int split_to)
{
    Clear();
    ListX = x;
    ListY = y;
    MessageLimit = max_messages > MAX_MESSAGES ? MAX_MESSAGES : max_messages;
    CharLimit = max_chars > 40 ? 40 : max_chars;
    LineHeight = line_height;
    ClipWidth = -1;
    CanOverflow = (can_overflow & 1) != 0;
    EditTakesRow = edit_x == -1 || edit_y == -1;
    EditX = EditTakesRow ? x : edit_x;
    EditY = EditTakesRow ? y : edit_y;
    SplitFrom = split_from;
    SplitTo = split_to;
    if (SplitTo >= CharLimit) SplitTo = CharLimit - 1;
    if (SplitFrom >= SplitTo) SplitFrom = SplitTo - 1;
}

void MessageListClass::Draw() const
{
    if (Count == 0) return;
    // On the shown page the cursor is taken off while the lines are drawn.
    bool shown = DrawPage == &VisibleView;
    if (shown) Hide_Mouse_Cursor();
    for (int index = 0; index < Count; index++) {
        const Message& line = Lines[index];
        int y = ListY + index * LineHeight;
        const ColorScheme* scheme =
            line.Color >= 0 && line.Color < SCHEME_COUNT ? &ColorSchemes[int(line.Color)] : nullptr;
        TextPrintStyle style = TextPrintStyle(line.Style);
        // A line from another player is shown as typed, never read as a
        // format.
        if (ClipWidth < 0) {
            Print_Text_Style(line.Text, ListX, y, scheme, 0, style);
        } else {
            Print_Tabbed(line.Text, ListX, y, scheme, 0, style, ClipWidth, nullptr, 0);
        }
    }
    if (shown) Show_Mouse_Cursor();
}
