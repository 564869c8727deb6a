// Every button of the options menu and its dialogs carries its label from
// the data set's text table, and every dialog it opens its title.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/textstring.h"
#include "support/kitgame.h"

TEST(MenuTexts, TheOptionsMenuAndItsDialogsHaveEveryLabelAndTitle)
{
    testsupport::KitGame game;
    struct Text {
        int Number;
        const char* What;
    };
    const Text texts[] = {
        {35, "load button and the load dialog's title"},
        {36, "save button and the save dialog's title"},
        {37, "delete button and the delete dialog's title"},
        {38, "the load dialog's action"},
        {39, "the save dialog's action"},
        {40, "the delete dialog's action"},
        {41, "game controls"},
        {42, "sound controls"},
        {43, "resume"},
        {44, "visual controls"},
        {45, "abort"},
        {47, "the menu's title"},
        {293, "restate"},
    };
    for (const Text& t : texts) {
        const char* text = Text_Of_Number(t.Number);
        ASSERT_NE(text, nullptr) << t.What;
        EXPECT_GT(std::strlen(text), 0u) << t.Number << ": " << t.What;
    }
}
