/*
 * Keeps a linked list of labels, oldest at the head, whose texts sit in a fixed table of slots,
 * plus one optional edit line with its own buffer. Adding takes a free slot and links a label at
 * the tail; dropping frees both, and rows are then worked out again from list order. Input edits
 * the typed text behind a fixed prefix and tells the caller when a piece is ready to be sent. Init
 * must lay the list out before use, since the limits start at zero. Expire and Draw work on
 * whatever the list holds when they are called.
 */
#include "ui/msglist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/font.h"
#include "library/keyboard.h"
#include "shell/lookups.h"
#include "ui/gadget.h"
#include "ui/scheme.h"

MessageListClass MessageList;

namespace {

const ColorScheme* Scheme_Of(int color)
{
    // The number is narrowed to a signed byte before the range test: 255 becomes -1 and gives no
    // scheme, while 259 becomes 3.
    int8_t number = int8_t(color);
    return number >= 0 && number < SCHEME_COUNT ? &ColorSchemes[number] : nullptr;
}

// A time-out in ticks as the tick the line goes at; 0 never. A line due at
// tick 0 goes at tick 1, as 0 already means never.
uint32_t Expiry_Of(int32_t timeout)
{
    if (timeout == -1) return 0;
    uint32_t expiry = Current_Tick() + uint32_t(timeout);
    return expiry != 0 ? expiry : 1;
}

bool Is_White(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// Hides the cursor while the list draws on the shown page.
struct ShownPageHide {
    // Decided once at construction, so the destructor shows the cursor exactly when the
    // constructor hid it, even if the draw page changes in between.
    bool Shown = DrawPage == &VisibleView;
    ShownPageHide()
    {
        if (Shown) Hide_Mouse_Cursor();
    }
    ~ShownPageHide()
    {
        if (Shown) Show_Mouse_Cursor();
    }
};

}  // namespace

MessageListClass::MessageListClass()
{
    // The member initialiser leaves zeros, which mean taken, so the slots must be marked free
    // here.
    std::fill(std::begin(SlotFree), std::end(SlotFree), uint8_t(1));
}

MessageListClass::~MessageListClass()
{
    // Init frees the labels and the edit label, so a layout of zeros serves as the clean-up.
    Init(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

void MessageListClass::Init(int x, int y, int max_messages, int max_chars, int line_height, int edit_x, int edit_y,
                            int can_overflow, int split_from, int split_to)
{
    while (LabelList != nullptr) {
        PlainLabelClass* label = LabelList;
        // Remove hands back the head of what is left, so the loop ends with an empty list.
        LabelList = static_cast<PlainLabelClass*>(label->Remove());
        delete label;
    }
    std::fill(std::begin(SlotFree), std::end(SlotFree), uint8_t(1));
    // End_Edit is not needed here: the row it would give back to MessageLimit is overwritten by
    // the new limit below.
    if (IsEditing) {
        delete EditLabel;
        EditLabel = nullptr;
    }
    ListX = x;
    ListY = y;
    MessageLimit = std::min(max_messages, MAX_MESSAGES);
    CharLimit = std::min(max_chars, MAX_CHARS);
    LineHeight = line_height;
    CanOverflow = (can_overflow & 1) != 0;
    IsEditing = false;
    if (edit_x == -1 || edit_y == -1) {
        EditX = x;
        EditY = y;
        EditTakesRow = true;
    } else {
        EditX = edit_x;
        EditY = edit_y;
        EditTakesRow = false;
    }
    EditText[0] = '\0';
    OverflowText[0] = '\0';
    EditLength = PrefixLength = 0;
    CursorChar = 0;
    SplitFrom = split_from;
    SplitTo = split_to;
    // The end is limited first, as the start is measured against it. With a limit of 40, a split
    // of 45 to 50 becomes 38 to 39. Very small limits can bring the start to 0 or below, which
    // Cut_Text answers by cutting nothing.
    if (SplitTo >= CharLimit) SplitTo = CharLimit - 1;
    if (SplitFrom >= SplitTo) SplitFrom = SplitTo - 1;
}

int MessageListClass::Message_Count() const
{
    int count = 0;
    for (const GadgetClass* label = LabelList; label != nullptr; label = label->Get_Next()) ++count;
    return count;
}

int MessageListClass::Num_Messages() const
{
    return Message_Count() + (IsEditing && EditTakesRow ? 1 : 0);
}

const PlainLabelClass* MessageListClass::Get_Message(int index) const
{
    if (index < 0) return nullptr;
    for (const GadgetClass* label = LabelList; label != nullptr; label = label->Get_Next()) {
        if (index-- == 0) return static_cast<const PlainLabelClass*>(label);
    }
    return nullptr;
}

// Leaves the other lines where they are; a caller that keeps showing the list must run Place_Lines
// afterwards.
void MessageListClass::Drop(PlainLabelClass* label)
{
    GadgetClass* head = static_cast<GadgetClass*>(label->Remove());
    if (label == LabelList) LabelList = static_cast<PlainLabelClass*>(head);
    if (label->Text != nullptr) {
        // The slot number comes from the text's distance into the table: 210 bytes in, at 70 a
        // slot, is slot 3.
        ptrdiff_t slot = (label->Text - SlotText[0]) / MAX_TEXT;
        if (slot >= 0 && slot < MAX_MESSAGES) SlotFree[slot] = 1;
    }
    delete label;
}

void MessageListClass::Clear()
{
    while (LabelList != nullptr) Drop(LabelList);
}

// A row depends only on a line's place in the list and on whether the edit line holds the first
// row, so this must run after either changes.
void MessageListClass::Place_Lines()
{
    int y = ListY;
    if (IsEditing && EditTakesRow) y += LineHeight;
    for (GadgetClass* label = LabelList; label != nullptr; label = label->Get_Next()) {
        label->Y = y;
        y += LineHeight;
    }
}

PlainLabelClass* MessageListClass::Add_Message(const char* name, int32_t id, const char* text, int color,
                                               TextPrintStyle style, int32_t timeout)
{
    if (text == nullptr) text = "";
    if (MessageLimit > 0 && Num_Messages() + 1 > MessageLimit) {
        // Nothing can be pushed out of an empty list, so the call gives up before allocating.
        // Otherwise the head goes, which is the oldest because new lines join at the tail.
        if (LabelList == nullptr) return nullptr;
        Drop(LabelList);
    }
    auto* label = new PlainLabelClass(nullptr, ListX, ListY, Scheme_Of(color), style);
    // Expire reads the first value as the due tick; Append_To_Message matches on the second.
    label->UserData1 = Expiry_Of(timeout);
    label->UserData2 = id;
    int slot = 0;
    while (slot < MAX_MESSAGES && SlotFree[slot] == 0) ++slot;
    if (slot == MAX_MESSAGES) {
        // The label has not been linked yet, so deleting it is all the undoing needed.
        delete label;
        return nullptr;
    }
    // A line longer than its slot is cut to fit.
    char* line = SlotText[slot];
    std::memset(line, 0, MAX_TEXT);
    if (name != nullptr) {
        std::snprintf(line, MAX_TEXT, "%s:%s", name, text);
    } else {
        std::snprintf(line, MAX_TEXT, "%s", text);
    }
    SlotFree[slot] = 0;
    label->Text = line;
    if (LabelList == nullptr) {
        LabelList = label;
    } else {
        label->Add_Tail(*LabelList);
    }
    Place_Lines();
    return label;
}

bool MessageListClass::Append_To_Message(const char* name, int32_t id, const char* text, int32_t timeout)
{
    if (name == nullptr || !CanOverflow) return false;
    if (text == nullptr) text = "";
    size_t name_length = std::strlen(name);
    PlainLabelClass* found = nullptr;
    for (GadgetClass* gadget = LabelList; gadget != nullptr; gadget = gadget->Get_Next()) {
        auto* label = static_cast<PlainLabelClass*>(gadget);
        // The name only has to be how the line begins, so the id is what tells apart senders such
        // as "Al" and "Alan".
        if (label->UserData2 == id && label->Text != nullptr && std::strncmp(label->Text, name, name_length) == 0) {
            found = label;
            break;
        }
    }
    if (found == nullptr) return false;
    // The label's text lies in its slot, whose bytes the list may rewrite.
    char* line = const_cast<char*>(found->Text);
    // Skips the name and its colon: in "Bob:hi" the body starts at offset 4. The minimum stops at
    // the terminator if the line is shorter than that.
    char* body = line + std::min(std::strlen(line), name_length + 1);
    int body_length = int(std::strlen(body));
    int text_length = int(std::strlen(text));
    if (body_length + text_length >= CharLimit) {
        // With a limit of 40, a body of 30 and 15 new characters, at least 5 must go, and the cut
        // moves on to the next blank so that a whole word goes. If the excess is larger than the
        // body, the whole body goes.
        int excess = body_length + text_length - CharLimit;
        Cut_Text(nullptr, body, excess, std::max(body_length, excess), false);
    }
    // Whatever the caller sends, the line stays within its slot.
    size_t used = std::strlen(line);
    size_t room = MAX_TEXT - 1 - used;
    std::strncat(line, text, room);
    // Appending restarts the time of the whole line, not just of the new part.
    found->UserData1 = Expiry_Of(timeout);
    return true;
}

int MessageListClass::Cut_Text(char* destination, char* text, int from, int to, bool backward)
{
    if (from <= 0) return 0;
    int length = int(std::strlen(text));
    if (to > length) to = length;
    // Stands when no blank is found in the range, so a long word is split at from.
    int cut = from;
    if (backward) {
        // p counts the characters cut and text[p - 1] is the last of them, so the blank leaves
        // with the front. "hello big world" with 3 to 12 is cut at 10, leaving "world"; the
        // forward search would cut at 6.
        for (int p = to; p >= from; --p) {
            if (p - 1 < length && Is_White(text[p - 1])) {
                cut = p;
                break;
            }
        }
    } else {
        for (int p = from; p <= to; ++p) {
            if (p - 1 < length && Is_White(text[p - 1])) {
                cut = p;
                break;
            }
        }
    }
    // A cut past the end of a short text takes the whole text.
    if (cut > length) cut = length;
    if (destination != nullptr) {
        std::memcpy(destination, text, size_t(cut));
        destination[cut] = '\0';
    }
    // The ranges overlap, hence memmove; the extra byte carries the terminator along.
    std::memmove(text, text + cut, size_t(length - cut) + 1);
    return cut;
}

PlainLabelClass* MessageListClass::Start_Edit(int color, TextPrintStyle style, const char* prefix, char cursor)
{
    if (IsEditing) return nullptr;
    if (EditTakesRow && Num_Messages() + 1 > MessageLimit && LabelList != nullptr) Drop(LabelList);
    if (prefix == nullptr) prefix = "";
    CursorChar = cursor;
    std::memset(EditText, 0, sizeof(EditText));
    // The prefix leaves room for the longest typed text.
    int room = std::clamp(MAX_TEXT - std::max(CharLimit, 1), 0, MAX_TEXT - 1);
    std::strncpy(EditText, prefix, size_t(room));
    OverflowText[0] = '\0';
    PrefixLength = EditLength = int(std::strlen(EditText));
    EditLabel = new PlainLabelClass(EditText, EditX, EditY, Scheme_Of(color), style);
    // Must be set before Place_Lines, which reads it to keep the first row clear.
    IsEditing = true;
    if (EditTakesRow) {
        Place_Lines();
        // End_Edit gives this row back, so the two must stay paired.
        --MessageLimit;
    }
    return EditLabel;
}

void MessageListClass::End_Edit()
{
    if (!IsEditing) return;
    // Cleared first so that Place_Lines moves the messages up into the freed row. The buffer and
    // its lengths are left alone, which keeps the typed text readable.
    IsEditing = false;
    delete EditLabel;
    EditLabel = nullptr;
    if (EditTakesRow) {
        Place_Lines();
        ++MessageLimit;
    }
}

void MessageListClass::Set_Edit_Color(int color)
{
    if (IsEditing && EditLabel != nullptr) EditLabel->Scheme = Scheme_Of(color);
}

int MessageListClass::Input(int& key)
{
    if (key == 0) return INPUT_NONE;
    if (key == KEY_LEFT_PRESS || key == KEY_RIGHT_PRESS || key == KEY_LEFT_RELEASE || key == KEY_RIGHT_RELEASE) {
        return INPUT_NONE;
    }
    if (!IsEditing) return INPUT_NONE;
    uint16_t converted = Key_Event_To_Char(uint16_t(key));
    // From here on the key counts as taken, even when it changes nothing. Mouse buttons, and any
    // key while no line is open, have already gone back to the caller untouched.
    key = 0;
    int character = converted & 0xFF;
    bool named_key = (converted & KN_VK_BIT) != 0;
    // Of the keys that have no character only Return, Escape and Backspace
    // edit the line: an arrow or function key types nothing.
    if (named_key && character != 13 && character != 27 && character != 8) return INPUT_NONE;
    switch (character) {
    case 13:
        // Return on an empty line does nothing and leaves the line open.
        if (EditLength == PrefixLength) return INPUT_NONE;
        // A blank is added behind the text if there is room, so "hi" is read back as "hi ".
        if (Typed_Length() < CharLimit - 1 && EditLength < MAX_TEXT - 1) {
            EditText[EditLength++] = ' ';
            EditText[EditLength] = '\0';
        }
        End_Edit();
        return INPUT_ENDED;
    case 27:
        // Gives the same result as Backspace; Is_Editing tells the caller whether the line was
        // closed.
        End_Edit();
        return INPUT_REMOVED;
    case 8:
        if (Typed_Length() <= 0) return INPUT_NONE;
        EditText[--EditLength] = '\0';
        return INPUT_REMOVED;
    default:
        break;
    }
    if (character < 32 || character > 127) return INPUT_NONE;
    // With a limit of 40, 39 characters fit and the next one overflows.
    if (Typed_Length() < CharLimit - 1) {
        if (EditLength >= MAX_TEXT - 1) return INPUT_NONE;
        EditText[EditLength++] = char(character);
        EditText[EditLength] = '\0';
        return INPUT_ADDED;
    }
    if (!CanOverflow) return INPUT_NONE;
    // Only the typed part is cut, so the prefix stays in place. If 30 of 39 characters go to
    // OverflowText, 9 remain and the new one makes 10.
    int cut = Cut_Text(OverflowText, EditText + PrefixLength, SplitFrom, SplitTo, true);
    // A layout whose cut can take nothing keeps the full line as it is.
    if (cut <= 0) return INPUT_NONE;
    EditLength -= cut;
    EditText[EditLength++] = char(character);
    EditText[EditLength] = '\0';
    return INPUT_OVERFLOWED;
}

bool MessageListClass::Expire()
{
    bool removed = false;
    uint32_t now = Current_Tick();
    GadgetClass* gadget = LabelList;
    while (gadget != nullptr) {
        auto* label = static_cast<PlainLabelClass*>(gadget);
        // The next line is fetched first because Drop deletes this one.
        gadget = gadget->Get_Next();
        // A line due at tick 1900 is still shown on that tick and goes at 1901.
        if (label->UserData1 != 0 && now > label->UserData1) {
            Drop(label);
            removed = true;
        }
    }
    if (removed) Place_Lines();
    return removed;
}

void MessageListClass::Draw()
{
    if (IsEditing && EditLabel != nullptr) {
        ShownPageHide hide;
        EditLabel->Draw_Self(true);
        // The cursor disappears once the line is full, showing that the next character will not
        // simply be added.
        if (CursorChar != 0 && Typed_Length() < CharLimit - 1) {
            char cursor[2] = {CursorChar, '\0'};
            int x = EditLabel->X + Font_Text_Width(EditLabel->Text);
            Print_Text_Style(cursor, x, EditLabel->Y, EditLabel->Scheme, 0, EditLabel->Style);
        }
    }
    if (LabelList != nullptr) {
        ShownPageHide hide;
        LabelList->Draw_All(true);
    }
}

void MessageListClass::Set_Width(int width)
{
    for (GadgetClass* label = LabelList; label != nullptr; label = label->Get_Next()) {
        // The width is kept in the labels, not in the list, so it reaches only the lines that
        // exist at the time of the call.
        static_cast<PlainLabelClass*>(label)->ClipWidth = width;
    }
    if (IsEditing && EditLabel != nullptr) EditLabel->ClipWidth = width;
}
