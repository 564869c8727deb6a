// The text field in a gadget list, driven through the platform's mouse and
// keyboard: the click that takes the keyboard, typing through the filter,
// Backspace, the buffer's and the box's limits, Enter and Escape, and what
// the field draws.
#include "ui/textedit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/font.h"
#include "library/keyboard.h"
#include "shell/textstring.h"
#include "typing.h"
#include "uifixture.h"

namespace {

class TextFields : public ::testing::Test {
protected:
    // One Input pass for each queued event; the keys it returned.
    static std::vector<int> Run(GadgetClass& list)
    {
        std::vector<int> keys;
        while (Peek_Key_Event_Lower() != 0) keys.push_back(list.Input());
        return keys;
    }
    // The keys of a run that are neither 0 nor a release.
    static std::vector<int> Reported(const std::vector<int>& keys)
    {
        std::vector<int> out;
        for (int key : keys) {
            if (key != 0 && (key & KN_RLSE_BIT) == 0) out.push_back(key);
        }
        return out;
    }
    static void Click(GadgetClass& list, int x, int y, std::vector<int>* keys = nullptr)
    {
        platform::Manual_Clock_Advance(600);
        Button(true, x, y);
        Button(false, x, y);
        std::vector<int> got = Run(list);
        if (keys != nullptr) *keys = got;
    }
    UiScreen Screen;
};

TEST_F(TextFields, AClickTakesTheKeyboardAndTheFilterDecidesWhatIsTyped)
{
    struct Case {
        const char* Name;
        uint8_t Filter;
        const char* Typed;
        const char* Stored;
    } cases[] = {
        {"anything", EDIT_LETTERS | EDIT_DIGITS | EDIT_SYMBOLS, "Ab 1%", "Ab 1%"},
        {"digits", EDIT_DIGITS, "a1b2 3", "12 3"},
        {"letters", EDIT_LETTERS, "x1y!", "xy"},
        {"upper", EDIT_LETTERS | EDIT_TO_UPPER, "abC", "ABC"},
        {"symbols", EDIT_SYMBOLS, "a%b#", "%#"},
        // A blank is never the first character, whatever the filter.
        {"first blank", EDIT_LETTERS, " a b", "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        char buffer[20] = "";
        TextEditClass field(7, buffer, sizeof buffer, STYLE_FONT_8POINT, 100, 100, 200, -1, c.Filter);
        TextButtonClass other(8, "Go", STYLE_FONT_8POINT, 400, 100, 40, 14);
        other.Add_Tail(field);
        std::vector<int> keys;
        Click(field, 110, 103, &keys);
        EXPECT_TRUE(field.Has_Focus());
        // The press goes on unreported by the field.
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(keys.front(), KEY_LEFT_PRESS);
        Type_Text(c.Typed);
        EXPECT_TRUE(Reported(Run(field)).empty()) << "every key is taken";
        EXPECT_STREQ(buffer, c.Stored);
        EXPECT_EQ(field.TextLength, int(std::strlen(c.Stored)));
        EXPECT_TRUE(field.Has_Focus());
    }
}

TEST_F(TextFields, BackspaceAndTheLimitsOfTheBufferAndTheBox)
{
    char buffer[5] = "";
    TextEditClass field(7, buffer, sizeof buffer, STYLE_FONT_8POINT, 100, 100, 200, -1, EDIT_LETTERS);
    EXPECT_EQ(field.MaxLength, 4);
    Click(field, 110, 103);
    Press_Key(SCAN_BACKSPACE);
    EXPECT_TRUE(Reported(Run(field)).empty()) << "taken on an empty text";
    EXPECT_STREQ(buffer, "");
    Type_Text("abcdef");
    Run(field);
    EXPECT_STREQ(buffer, "abcd") << "at most the buffer's size less one";
    Press_Key(SCAN_BACKSPACE);
    Press_Key(SCAN_BACKSPACE);
    Run(field);
    EXPECT_STREQ(buffer, "ab");
    // Keys without a character type nothing, though their codes' low
    // bytes look like characters (Left is 0x1025, '%').
    field.Filter = EDIT_LETTERS | EDIT_SYMBOLS;
    Press_Key(SCAN_LEFT);
    Press_Key(SCAN_F1);
    EXPECT_TRUE(Reported(Run(field)).empty());
    EXPECT_STREQ(buffer, "ab");

    // A narrow box fills up before its buffer: the text always fits.
    char wide[40] = "";
    TextEditClass box(9, wide, sizeof wide, STYLE_FONT_8POINT, 100, 150, 40, -1, EDIT_LETTERS);
    Click(box, 105, 153);
    Type_Text("wwwwwwwwwwwwwwwwwwww");
    Run(box);
    size_t typed = std::strlen(wide);
    EXPECT_GT(typed, 0u);
    EXPECT_LT(typed, 20u);
    Print_Text_Style(nullptr, 0, 0, nullptr, 0, STYLE_FONT_8POINT);
    EXPECT_LT(Font_Text_Width(wide), box.Width - 2);
    EXPECT_GE(Font_Text_Width(wide) + Font_Char_Width('w'), box.Width - 2);
}

TEST_F(TextFields, EnterReportsTheFieldAndEscapePassesOn)
{
    char buffer[10] = "ok";
    TextEditClass field(7, buffer, sizeof buffer, STYLE_FONT_8POINT, 100, 100, 200, -1);
    EXPECT_EQ(field.TextLength, 2);
    Click(field, 110, 103);
    Press_Key(SCAN_RETURN);
    EXPECT_EQ(Reported(Run(field)), std::vector<int>{CONTROL_KEY_BIT | 7});
    EXPECT_FALSE(field.Has_Focus());
    EXPECT_EQ(field.InputMask & KEYBOARD_INPUT, 0u);
    // Keys no longer reach it.
    Type_Text("x");
    Run(field);
    EXPECT_STREQ(buffer, "ok");
    Click(field, 110, 103);
    Press_Key(SCAN_ESCAPE);
    EXPECT_EQ(Reported(Run(field)), std::vector<int>{KEY_ESCAPE});
    EXPECT_FALSE(field.Has_Focus());
    // A list drawn anew drops the focus but not the field's key mask: a key
    // then goes on to the dialog as it is, neither typed nor reported as
    // the field's.
    Click(field, 110, 103);
    field.Mark_List_For_Redraw();
    Type_Text("z");
    std::vector<int> keys = Reported(Run(field));
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front(), 'z');
    EXPECT_STREQ(buffer, "ok");
    EXPECT_EQ(field.InputMask & KEYBOARD_INPUT, 0u);
    // The caller's text, changed behind the field, is measured again when
    // the field takes the keyboard.
    std::strcpy(buffer, "abcdef");
    Click(field, 110, 103);
    EXPECT_EQ(field.TextLength, 6);
}

TEST_F(TextFields, SizedForItsFontWhenAskedAndDrawnWithTheCursorUntilFull)
{
    char empty[9] = "";
    TextEditClass sized(1, empty, sizeof empty, STYLE_FONT_8POINT | STYLE_CENTER, 10, 10);
    EXPECT_EQ(sized.Style, STYLE_FONT_8POINT) << "always left-aligned";
    Print_Text_Style("", 0, 0, nullptr, 0, STYLE_FONT_8POINT);
    EXPECT_EQ(sized.Width, (Font_Char_Width('X') + CharGap) * 9 + 2);
    EXPECT_EQ(sized.Height, CurrentFontHeight + 1);
    char named[9] = "Name";
    TextEditClass text(1, named, sizeof named, STYLE_FONT_8POINT, 10, 10);
    EXPECT_EQ(text.Width, Font_Text_Width("Name") + 6);

    // Focused and not full: the box, the bright text and "_" after it; full:
    // no cursor; without focus: the plain text.
    struct Case {
        const char* Name;
        const char* Text;
        bool Focus;
        bool Cursor;
    } cases[] = {{"typing", "ab", true, true}, {"full", "abcd", true, false}, {"idle", "ab", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        char buffer[5];
        std::strcpy(buffer, c.Text);
        TextEditClass field(3, buffer, sizeof buffer, STYLE_FONT_8POINT, 50, 60, 120, 12);
        if (c.Focus) field.Set_Focus();
        Clear_View_Locked(HiddenPage, 0);
        EXPECT_TRUE(field.Draw_Self(true));
        std::vector<uint8_t> drawn = Pixels_Of(HiddenView);
        Clear_View_Locked(HiddenPage, 0);
        TextPrintStyle style = c.Focus ? STYLE_FONT_8POINT | STYLE_BRIGHT_COLOR : STYLE_FONT_8POINT;
        Draw_Box(50, 60, 120, 12, 4, true);
        Print_Tabbed(c.Text, 51, 61, GadgetScheme, 0, style, 118, nullptr, 0);
        if (c.Cursor) Print_Text_Style("_", 51 + Font_Text_Width(c.Text), 61, GadgetScheme, 0, style);
        EXPECT_EQ(Pixels_Of(HiddenView), drawn);
        field.Clear_Focus();
    }
}

}  // namespace
