/*
 * Checks how file names are looked up along a search path, how drives are listed, and how text
 * lines are trimmed and read. The search path is global state: a linked list of usable entries, a
 * text that collects the paths given, and the current and previous disc drive. The fixture clears
 * all of it around its tests and works in a temporary directory, because relative entries and
 * plain names depend on the current one. Refreshing parses the collected text again, so entries
 * that were unusable at first can appear later.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_support.h"
#include "library/buffstraw.h"
#include "library/hooks.h"
#include "library/pathfile.h"
#include "library/readline.h"
#include "platform/files.h"
#include "support/testsupport.h"

namespace {

// Copies the paths out of the nodes, so the result stays valid when the list is rebuilt.
std::vector<std::string> Search_List()
{
    std::vector<std::string> list;
    for (SearchPathNode* node = SearchPathList; node != nullptr; node = node->Next) list.push_back(node->Path);
    return list;
}

// Runs in a fresh directory with an empty search path and no disc drive.
// Stands in for the game's disc label check: a drive whose root holds
// MAIN.MIX holds data disc 0.
int Main_Mix_Disc(int drive, int)
{
    // An array rather than a pointer to the literal, because the question mark is overwritten with
    // the drive letter: drive 3 gives D.
    char archive[] = "?:\\MAIN.MIX";
    archive[0] = static_cast<char>('A' + drive);
    platform::FileHandle handle = platform::File_Open(archive, platform::FileOpenMode::READ);
    if (handle == platform::NO_FILE_HANDLE) return -1;
    platform::File_Close(handle);
    return 0;
}

class SearchPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current directory belongs to the whole process, so it is saved here and restored in
        // TearDown, before the temporary directory is destroyed along with the fixture.
        Old = std::filesystem::current_path();
        std::filesystem::current_path(Dir.Path());
        Reset();
    }
    void TearDown() override
    {
        Reset();
        platform::Clear_Drives();
        std::filesystem::current_path(Old);
    }
    static void Reset()
    {
        // Clearing the list and emptying the text are separate steps. Text left behind would be
        // parsed again by the next refresh.
        SearchPathFileClass::Clear_Search_Path();
        SearchPathText[0] = '\0';
        DiscDrive = PreviousDiscDrive = 0;
    }
    testsupport::TempDir Dir;
    std::filesystem::path Old;
};

}  // namespace

TEST_F(SearchPath, EntriesAreCompletedAndDiscEntriesNeedADisc)
{
    // Installs the disc check for the length of the test. It changes one hook in a copy of the
    // current set, and the destructor puts the old set back however the test body ends.
    struct DiscCheck {
        LibraryHooks Saved;
        DiscCheck()
        {
            LibraryHooks hooks = Library_Hooks();
            hooks.CheckDiscLabel = Main_Mix_Disc;
            Saved = Set_Library_Hooks(hooks);
        }
        ~DiscCheck() { Set_Library_Hooks(Saved); }
    } disc_check;
    // Four entries leave two: C:\DATA gains its closing backslash, the disc entry is dropped for
    // want of a disc, the empty one is skipped, and D: stays as it is because it ends in a colon.
    EXPECT_EQ(SearchPathFileClass::Set_Search_Path("C:\\DATA;?:\\;;D:"), 0);
    EXPECT_EQ(Search_List(), (std::vector<std::string>{"C:\\DATA\\", "D:"}));
    // With nothing but an unusable disc entry the result is 1, where the call above gave 0 with
    // two usable entries beside its disc entry. A null path counts as success and adds nothing.
    EXPECT_EQ(SearchPathFileClass::Set_Search_Path("?:\\MOVIES"), 1);
    EXPECT_EQ(SearchPathFileClass::Set_Search_Path(nullptr), 0);

    // With a disc drive set, a disc entry counts even when no data disc is in
    // it, but only a recognised disc puts it in the list.
    SearchPathFileClass::Set_Disc_Drive(3);
    EXPECT_EQ(SearchPathFileClass::Set_Search_Path("?:\\MOVIES"), 0);
    EXPECT_EQ(Search_List().size(), 2u);

    std::filesystem::create_directories(Dir.File("discs/CD1"));
    Write_Host_File(Dir.File("discs/CD1/MAIN.MIX"), "mix");
    platform::Set_Drive(3, platform::DriveKind::CDROM, Dir.File("discs/CD1").c_str());
    // The disc is now present, so parsing again turns the question marks into D. The path given
    // twice is listed twice, since duplicates are kept.
    SearchPathFileClass::Refresh_Search_Path();
    // The collected text holds every path given; parsed again, the disc
    // entries resolve to the disc's drive.
    EXPECT_EQ(Search_List(),
              (std::vector<std::string>{"C:\\DATA\\", "D:\\", "D:", "D:\\MOVIES\\", "D:\\MOVIES\\"}));
    // Paths are joined with a semicolon in front, hence the leading one, and they are collected
    // even when the call could not use them.
    EXPECT_STREQ(SearchPathText, ";C:\\DATA;?:\\;;D:;?:\\MOVIES;?:\\MOVIES");
    EXPECT_EQ(PreviousDiscDrive, 0);
    SearchPathFileClass::Set_Disc_Drive(4);
    EXPECT_EQ(PreviousDiscDrive, 3);
}

TEST_F(SearchPath, CollectedTextNeverOverflows)
{
    std::string longPath(600, 'x');
    // A path too long for the text still enters the list, but a refresh would not find it again.
    EXPECT_EQ(SearchPathFileClass::Set_Search_Path(longPath.c_str()), 0);
    EXPECT_EQ(Search_List().size(), 1u);
    EXPECT_STREQ(SearchPathText, "");
    std::string fits(500, 'y');
    SearchPathFileClass::Set_Search_Path(fits.c_str());
    // The 501 characters already there leave no room for 17 more. The new path is left out whole,
    // since a shortened one would name another directory.
    SearchPathFileClass::Set_Search_Path("zzzzzzzzzzzzzzzz");
    EXPECT_EQ(std::string(SearchPathText), ";" + fits);
}

TEST_F(SearchPath, NamesResolveAlongTheList)
{
    std::filesystem::create_directories("first");
    std::filesystem::create_directories("second");
    Write_Host_File("second/RULES.INI", "second");
    Write_Host_File("second/BOTH.INI", "second");
    Write_Host_File("BOTH.INI", "here");
    SearchPathFileClass::Set_Search_Path("first;second");

    SearchPathFileClass rules("RULES.INI");
    EXPECT_STREQ(rules.Get_Name(), "second\\RULES.INI");
    // Six is the length of the word second, which shows that the file behind the resolved name is
    // the one opened.
    EXPECT_EQ(rules.Size(), 6);
    // The current directory comes first.
    SearchPathFileClass both("BOTH.INI");
    EXPECT_STREQ(both.Get_Name(), "BOTH.INI");
    // Nothing anywhere: the plain name.
    SearchPathFileClass none("NONE.INI");
    EXPECT_STREQ(none.Get_Name(), "NONE.INI");
    // Searching can be switched off.
    SearchPathFileClass quiet;
    // The search happens while the name is set, so the flag has to come first; passing the name to
    // the constructor would already have searched.
    quiet.SearchDisabled = true;
    quiet.Set_Name("RULES.INI");
    EXPECT_STREQ(quiet.Get_Name(), "RULES.INI");
    // Setting the name to its own text is safe.
    rules.Set_Name(rules.Get_Name());
    // The resolved name is not searched for again in a way that adds the directory twice.
    EXPECT_STREQ(rules.Get_Name(), "second\\RULES.INI");
}

TEST_F(SearchPath, OpeningForWritingNeverSearches)
{
    std::filesystem::create_directories("data");
    Write_Host_File("data/SAVE.DAT", "old");
    SearchPathFileClass::Set_Search_Path("data");
    Recording<SearchPathFileClass> file;
    ASSERT_TRUE(file.Open("SAVE.DAT", WRITE));
    file.Write("new", 3);
    file.Close();
    EXPECT_EQ(Read_Host_File("SAVE.DAT"), "new");
    EXPECT_EQ(Read_Host_File("data/SAVE.DAT"), "old");
    // The new file in the current directory would be found first, so it has to go before reading
    // can reach the one in data.
    std::filesystem::remove("SAVE.DAT");
    ASSERT_TRUE(file.Open("SAVE.DAT", READ));
    EXPECT_STREQ(file.Get_Name(), "data\\SAVE.DAT");
    file.Close();
    // A null name makes the open fail and leaves the reason in the recorded errors.
    EXPECT_FALSE(file.Open(nullptr, READ));
    EXPECT_EQ(file.Errors.back().Code, FILE_ERROR_NO_NAME);
}

TEST_F(SearchPath, CdDriveListTakesTheCdRomDrivesInLetterOrder)
{
    // The drives are set from high to low so that the order in the list can't come from the order
    // of the calls. Drive 4 is a fixed disc and is left out.
    platform::Set_Drive(5, platform::DriveKind::CDROM, Dir.File("f").c_str());
    platform::Set_Drive(4, platform::DriveKind::FIXED, Dir.File("e").c_str());
    platform::Set_Drive(3, platform::DriveKind::CDROM, Dir.File("d").c_str());
    CDDriveListClass list;
    EXPECT_EQ(list.Count, 2);
    EXPECT_EQ(list.Drives[0], 3);
    EXPECT_EQ(list.Drives[1], 5);
    EXPECT_EQ(list.Current, 0);
    platform::Clear_Drives();
    EXPECT_EQ(CDDriveListClass().Count, 0);
}

// Trimming works in place on the characters and leaves the string's own length alone, so the check
// compares up to the null character. Blanks inside the text stay.
TEST(TextLines, TrimText)
{
    struct Case {
        const char* In;
        const char* Out;
    };
    for (Case c : {Case{"  a b \t\r\n", "a b"}, Case{" \t \v\f ", ""}, Case{"x", "x"}, Case{"", ""}}) {
        std::string text = c.In;
        Trim_Text(text.data());
        EXPECT_STREQ(text.c_str(), c.Out) << '"' << c.In << '"';
    }
    Trim_Text(nullptr);
}

TEST(TextLines, ReadTextLine)
{
    std::string text = "abcdefghij\n second \r\n\nlast";
    BufferStrawClass straw(text.data(), static_cast<int>(text.size()));
    char line[8];
    bool end = false;
    // Eight bytes hold seven characters and the null. The rest of the line, hij, is thrown away,
    // so the next read starts at the following line.
    EXPECT_EQ(Read_Text_Line(straw, line, 8, end), 7);
    EXPECT_STREQ(line, "abcdefg");
    EXPECT_EQ(Read_Text_Line(straw, line, 8, end), 6);
    EXPECT_STREQ(line, "second");
    // An empty line and the end of the text both return 0; only the end flag tells them apart, so
    // a reading loop must test the flag.
    EXPECT_EQ(Read_Text_Line(straw, line, 8, end), 0);
    EXPECT_FALSE(end);
    // The last line has no line feed, and is read all the same.
    EXPECT_EQ(Read_Text_Line(straw, line, 8, end), 4);
    EXPECT_STREQ(line, "last");
    EXPECT_FALSE(end);
    EXPECT_EQ(Read_Text_Line(straw, line, 8, end), 0);
    EXPECT_TRUE(end);
    EXPECT_EQ(Read_Text_Line(straw, nullptr, 8, end), 0);
    EXPECT_EQ(Read_Text_Line(straw, line, 0, end), 0);
}
