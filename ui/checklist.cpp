/*
 * Two list boxes that attach something to each row of ListBoxClass. CheckListClass stores a heap
 * record in each entry of Items instead of a text, so whatever reads an entry must go through
 * As_Record, and the list owns and deletes the records. ColorListClass keeps ordinary texts and a
 * second list, Colors, whose index n belongs to row n; rows must therefore be added and removed in
 * both together. Each class does its own bookkeeping around the base's Add_Item and Remove_Item
 * and draws its rows in Draw_Entry.
 */
#include "ui/checklist.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <strings.h>

#include "library/buffer.h"
#include "library/draw.h"
#include "ui/scheme.h"

namespace {

// The check list keeps its records where the list box keeps texts.
CheckItem* As_Record(const char* entry) { return reinterpret_cast<CheckItem*>(const_cast<char*>(entry)); }
// The cast changes only the type: the pointer never leads to characters and must not be read as a
// string.
const char* As_Entry(CheckItem* record) { return reinterpret_cast<const char*>(record); }

// The character the fonts draw as a check mark.
constexpr char CHECK_MARK = 3;
// A row's line: the mark, a blank and the text, with its terminator.
constexpr size_t CHECK_LINE_SIZE = 100;

}  // namespace

CheckListClass::CheckListClass(int id, int x, int y, int width, int height, TextPrintStyle style,
                               const void* up_shape, const void* down_shape)
    : ListBoxClass(id, x, y, width, height, style, up_shape, down_shape)
{
}

// The records have to go while this class's Remove_Item is still in force, since that is what
// deletes them. The literal 0 selects the int overload, an exact match, not the one taking a text.
CheckListClass::~CheckListClass()
{
    while (Count() > 0) Remove_Item(0);
}

CheckItem* CheckListClass::Record(int index) const
{
    // An index past the end is clamped, not refused: with 3 rows, index 7 gives the record of row
    // 2. Get_Item, Check_Item and Is_Checked inherit this. A negative index or an empty list gives
    // null.
    if (Count() == 0 || index < 0) return nullptr;
    return As_Record(Items[std::min(index, Count() - 1)]);
}

int CheckListClass::Add_Item(const char* text)
{
    // The record starts unchecked and holds the caller's text pointer, so the text must live as
    // long as the row. When the allocation fails the list is unchanged and the result is still the
    // last row's index, or -1 if there is none.
    CheckItem* record = new (std::nothrow) CheckItem{text, 0};
    if (record == nullptr) return Count() - 1;
    int count = Count();
    ListBoxClass::Add_Item(As_Entry(record));
    // A list that could not grow took nothing: the record is not kept.
    if (Count() == count) delete record;
    return Count() - 1;
}

bool CheckListClass::Do_Action(uint32_t flags, int& key)
{
    // The base handles the press first, so the row flipped is the one selected after the click. A
    // negative Selection finds no record and changes nothing.
    bool taken = ListBoxClass::Do_Action(flags, key);
    if ((flags & MOUSE_LEFT_PRESS) != 0) Check_Item(Selection, !Is_Checked(Selection));
    return taken;
}

const char* CheckListClass::Current_Item() const
{
    // Compared as unsigned, a negative index becomes a huge number, so one test refuses both ends.
    // Unlike Record, this does not clamp.
    if (unsigned(Selection) >= unsigned(Count())) return nullptr;
    return As_Record(Items[Selection])->Text;
}

const char* CheckListClass::Get_Item(int index) const
{
    CheckItem* record = Record(index);
    return record != nullptr ? record->Text : nullptr;
}

void CheckListClass::Remove_Item(const char* text)
{
    if (text == nullptr) return;
    for (int i = 0; i < Count(); ++i) {
        const char* item = As_Record(Items[i])->Text;
        // Letter case is ignored and rows without a text are skipped. Only the first match is
        // removed, and the loop ends there because the later rows have moved.
        if (item != nullptr && strcasecmp(item, text) == 0) {
            Remove_Item(i);
            return;
        }
    }
}

void CheckListClass::Remove_Item(int index)
{
    if (unsigned(index) >= unsigned(Count())) return;
    // The record is fetched before the base drops the entry and deleted after it, so the list
    // never holds a pointer to a freed record.
    CheckItem* record = As_Record(Items[index]);
    ListBoxClass::Remove_Item(index);
    delete record;
}

void CheckListClass::Set_Selected_Index(const char* text)
{
    // A null text, or one that matches no row, leaves the selection as it was.
    if (text == nullptr) return;
    for (int i = 0; i < Count(); ++i) {
        const char* item = As_Record(Items[i])->Text;
        if (item != nullptr && strcasecmp(item, text) == 0) {
            Set_Selected_Index(i);
            return;
        }
    }
}

void CheckListClass::Check_Item(int index, bool on)
{
    CheckItem* record = Record(index);
    // A row already in the wanted state asks for no redraw.
    if (record == nullptr || (record->IsChecked != 0) == on) return;
    record->IsChecked = on ? 1 : 0;
    Mark_For_Redraw();
}

bool CheckListClass::Is_Checked(int index) const
{
    CheckItem* record = Record(index);
    return record != nullptr && record->IsChecked != 0;
}

void CheckListClass::Draw_Entry(int index, int x, int y, int width, bool selected)
{
    if (unsigned(index) >= unsigned(Count())) return;
    const CheckItem* record = As_Record(Items[index]);
    char line[CHECK_LINE_SIZE];
    line[0] = record->IsChecked != 0 ? CHECK_MARK : ' ';
    line[1] = ' ';
    // Ends the line after the mark and blank, for a record that has no text.
    line[2] = '\0';
    if (record->Text != nullptr) {
        // At most 97 characters go to positions 2 to 98, and position 99 takes the terminator,
        // which strncpy leaves out when the text fills its limit. Longer texts are cut.
        std::strncpy(line + 2, record->Text, CHECK_LINE_SIZE - 3);
        line[CHECK_LINE_SIZE - 1] = '\0';
    }
    Draw_Row(line, x, y, width, selected);
}

ColorListClass::ColorListClass(int id, int x, int y, int width, int height, TextPrintStyle style,
                               const void* up_shape, const void* down_shape)
    : ListBoxClass(id, x, y, width, height, style, up_shape, down_shape), Colors(0)
{
}

ColorListClass::~ColorListClass()
{
    // Only the list of pointers is emptied; the schemes themselves belong to others.
    Colors.Clear();
    SelectScheme = nullptr;
}

// Without a scheme of its own the row falls back to GadgetScheme when drawn.
int ColorListClass::Add_Item(const char* text) { return Add_Item(text, nullptr); }

int ColorListClass::Add_Item(const char* text, const ColorScheme* scheme)
{
    if (text == nullptr) return Count() - 1;
    // The scheme goes in first, and comes out again when the text finds no
    // room: item and scheme are added together or not at all.
    if (!Colors.Add(scheme)) return Count() - 1;
    int count = Count();
    ListBoxClass::Add_Item(text);
    // The scheme was appended just before, so the last index is the one to take back.
    if (Count() == count) Colors.Delete_Index(Colors.Count() - 1);
    return Count() - 1;
}

int ColorListClass::Add_Item(int text_number, const ColorScheme* scheme)
{
    if (text_number == 0) return Count() - 1;
    return Add_Item(Text_Of_Number(text_number), scheme);
}

void ColorListClass::Remove_Item(const char* text)
{
    if (text == nullptr) return;
    for (int i = 0; i < Count(); ++i) {
        // Compares the pointers, not the characters: a row is found only through the same pointer
        // it was added with.
        if (Items[i] == text) {
            Remove_Item(i);
            return;
        }
    }
}

void ColorListClass::Remove_Item(int index)
{
    // The range is checked before either list is touched, so a bad index cannot put the two out of
    // step.
    if (unsigned(index) >= unsigned(Count())) return;
    Colors.Delete_Index(index);
    ListBoxClass::Remove_Item(index);
}

void ColorListClass::Set_Selected_Style(int style, const ColorScheme* scheme)
{
    SelectStyle = static_cast<uint8_t>(style);
    SelectScheme = scheme;
}

const ColorScheme* ColorListClass::Scheme_Of(int index) const
{
    // A row outside Colors and a row added with a null scheme are treated alike. The result can
    // still be null if GadgetScheme is, hence the tests in Draw_Entry.
    const ColorScheme* scheme = unsigned(index) < unsigned(Colors.Count()) ? Colors[index] : nullptr;
    return scheme != nullptr ? scheme : GadgetScheme;
}

void ColorListClass::Draw_Entry(int index, int x, int y, int width, bool selected)
{
    if (unsigned(index) >= unsigned(Count())) return;
    const char* text = Items[index];
    const ColorScheme* own = Scheme_Of(index);
    // Prints the text in the row's own scheme, with no highlight; several of the selection styles
    // below add only a rectangle to it.
    auto plain = [&]() { Print_Tabbed(text, x, y, own, 0, Style, width, TabStops, TabCount); };
    if (!selected) {
        plain();
        return;
    }
    // The selection scheme, if set, takes the place of the row's own for the highlight. It colours
    // the text itself only under SELECT_SCHEME.
    const ColorScheme* scheme = SelectScheme != nullptr ? SelectScheme : own;
    bool bright = (Style & 6) != 0;
    int colour = scheme != nullptr ? scheme->TextColor : 0;
    switch (SelectStyle) {
    case SELECT_PLAIN:
        plain();
        break;
    case SELECT_SCHEME:
        Print_Tabbed(text, x, y, scheme, 0, TextPrintStyle(Style | (bright ? STYLE_BRIGHT_COLOR : 0)), width, TabStops,
                     TabCount);
        break;
    case SELECT_OUTLINE:
        // Without a page the rectangle is skipped and the text is still printed. At x 10 and width
        // 50 the frame's right edge is at 58.
        if (DrawPage != nullptr) Draw_Rect(*DrawPage, x, y, x + width - 2, y + RowHeight - 2, colour);
        plain();
        break;
    case SELECT_BAR:
        // The bar goes down before the text, which it would otherwise cover. In the bright case it
        // runs one pixel further right and down, and the text gets the bright bit.
        if (bright) {
            if (DrawPage != nullptr) Fill_View_Rect(*DrawPage, x, y, x + width - 1, y + RowHeight - 1, colour);
            Print_Tabbed(text, x, y, own, 0, TextPrintStyle(Style | STYLE_BRIGHT_COLOR), width, TabStops, TabCount);
        } else {
            if (DrawPage != nullptr) Fill_View_Rect(*DrawPage, x, y, x + width - 2, y + RowHeight - 2, colour);
            plain();
        }
        break;
    case SELECT_SWATCH:
        // Fills the row with its own colour, not the selection's, and prints no text.
        if (DrawPage != nullptr && own != nullptr) {
            Fill_View_Rect(*DrawPage, x, y, x + width - 1, y + RowHeight - 1, own->TextColor);
        }
        break;
    // An unknown style leaves the selected row undrawn, text included.
    default:
        break;
    }
}
