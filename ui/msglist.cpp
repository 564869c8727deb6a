#include "ui/msglist.h"

#include <cstdio>
#include <cstring>

#include "library/timer.h"

MessageListClass MessageList;

const MessageListClass::Message* MessageListClass::Add_Message(const char* name, int32_t id, const char* text,
                                                               int color, uint32_t style, int32_t timeout)
{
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
