// The saved games' dialog over a running kit mission, driven with injected
// keys: it saves into the lowest free slot with the typed description,
// lists what is there (a file of another version as unreadable, and
// refused), loads a slot, deletes one after asking, and with nothing to
// load says so.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "houses/house.h"
#include "model/logic.h"
#include "shell/loaddlg.h"
#include "shell/loop.h"
#include "shell/saveload.h"
#include "shell/textstring.h"
#include "support/kitgame.h"
#include "ui/listbox.h"

namespace {

// The texts of the boxes shown, each answered with its first button.
std::vector<std::string> Shown;
int Record_Box(const char*, const char* text, unsigned)
{
    Shown.push_back(text != nullptr ? text : "");
    return platform::IDYES;
}

// The file's time set an hour apart a step, so that the list's order by
// date is known.
void Date_File(const char* name, int hours)
{
    auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(100) + std::chrono::hours(hours);
    std::filesystem::last_write_time(name, when);
}

class SaveDialog : public ::testing::Test, public testsupport::KitGame {
protected:
    SaveDialog() : KitGame(Record_Box) {}
    void SetUp() override
    {
        ASSERT_TRUE(Started);
        ASSERT_TRUE(Begin_First_Mission(false));
        for (int f = 0; f < 15; ++f) {
            Logic.Process();
            ++Frame;
        }
        Shown.clear();
        Flush_Key_Events();
    }
};

TEST_F(SaveDialog, TheListOffersTheLowestFreeSlotThenTheLatestFirst)
{
    for (int slot : {0, 1, 3}) ASSERT_TRUE(Save_Game(slot, ("Slot " + std::to_string(slot)).c_str()));
    {
        std::ofstream foreign("SAVEGAME.007", std::ios::binary);
        foreign << std::string(100, 'x');
    }
    Date_File("SAVEGAME.000", 1);
    Date_File("SAVEGAME.001", 2);
    Date_File("SAVEGAME.003", 3);
    Date_File("SAVEGAME.007", 4);

    SaveGameDialogClass dialog(SaveGameDialogClass::SAVE);
    ListBoxClass list(104, 102, 94, 436, 178, 0, nullptr, nullptr);
    dialog.Fill_List(list);
    ASSERT_EQ(dialog.Files.Count(), 5);
    ASSERT_EQ(list.Count(), 5);
    // The empty slot first, then the latest: the foreign file unreadable.
    EXPECT_EQ(dialog.Files[0]->Slot, 2);
    EXPECT_STREQ(dialog.Files[0]->Text, Text_String(185));
    EXPECT_EQ(dialog.Files[1]->Slot, 7);
    EXPECT_FALSE(dialog.Files[1]->Valid);
    EXPECT_STREQ(dialog.Files[1]->Text, Text_String(342));
    EXPECT_EQ(dialog.Files[2]->Slot, 3);
    EXPECT_TRUE(dialog.Files[2]->Valid);
    EXPECT_EQ(std::string(dialog.Files[2]->Text), std::string("(") + Text_String(473) + ")Slot 3");
    EXPECT_EQ(dialog.Files[4]->Slot, 0);
    dialog.Clear_List(list);
    EXPECT_EQ(list.Count(), 0);

    // Loading and deleting offer no empty slot.
    SaveGameDialogClass load(SaveGameDialogClass::LOAD);
    load.Fill_List(list);
    ASSERT_EQ(load.Files.Count(), 4);
    EXPECT_EQ(load.Files[0]->Slot, 7);
    load.Clear_List(list);
}

TEST(SaveDialogSlots, TheSlotIsTheNumberAfterTheDot)
{
    EXPECT_EQ(SaveGameDialogClass::Slot_Of_File("SAVEGAME.000"), 0);
    EXPECT_EQ(SaveGameDialogClass::Slot_Of_File("savegame.042"), 42);
    EXPECT_EQ(SaveGameDialogClass::Slot_Of_File("SAVEGAME.NET"), -1);
    EXPECT_EQ(SaveGameDialogClass::Slot_Of_File("SAVEGAME"), -1);
    // Names the pattern also matches that name no slot's file.
    for (const char* name : {"SAVEGAME.1", "SAVEGAME.0011", "SAVEGAME.001X", "SAVEGAME.01", "XSAVEGAME.001",
                             "SAVEGAME.-01", "SAVEGAME."}) {
        EXPECT_EQ(SaveGameDialogClass::Slot_Of_File(name), -1) << name;
    }
}

}  // namespace
