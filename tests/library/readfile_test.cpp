// The data-file reader: disk first (the plain name, then the search path),
// limits and failures, and the maker through which another file class takes
// over the reads.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "file_support.h"
#include "library/memfile.h"
#include "library/pathfile.h"
#include "library/readfile.h"
#include "support/testsupport.h"

namespace {

// The reader depends on state shared by the whole process: the current directory, the search path
// and the installed maker. Each case starts with two empty directories and puts that state back
// afterwards, so no case sees the files or settings of another.
class DataFiles : public testing::Test {
protected:
    void SetUp() override
    {
        Old = std::filesystem::current_path();
        std::filesystem::current_path(Here.Path());
        SearchPathFileClass::Clear_Search_Path();
    }
    void TearDown() override
    {
        SearchPathFileClass::Clear_Search_Path();
        Set_Data_File_Maker(nullptr);
        // The members are destroyed after TearDown, so the process has left the temporary
        // directory by the time its object goes.
        std::filesystem::current_path(Old);
    }
    testsupport::TempDir Here;
    testsupport::TempDir Elsewhere;
    std::filesystem::path Old;
};

TEST_F(DataFiles, ReadsFromTheDiskThenTheSearchPathWithinTheLimit)
{
    // PLAIN.BIN lies in both places with different contents, which shows which copy was read.
    // FAR.BIN can be found only through the search path.
    Write_Host_File(Here.File("PLAIN.BIN"), "here");
    Write_Host_File(Elsewhere.File("PLAIN.BIN"), "elsewhere");
    Write_Host_File(Elsewhere.File("FAR.BIN"), "far away");
    SearchPathFileClass::Add_Search_Directory((Elsewhere.Path() + "/").c_str());
    std::vector<uint8_t> data;
    ASSERT_TRUE(Read_Data_File("PLAIN.BIN", data, 100));
    EXPECT_EQ(std::string(data.begin(), data.end()), "here");  // the current directory wins
    ASSERT_TRUE(Read_Data_File("far.bin", data, 100));           // names without regard to case
    EXPECT_EQ(std::string(data.begin(), data.end()), "far away");
    EXPECT_TRUE(Data_File_Exists("FAR.BIN"));

    // The limit is inclusive: "far away" has 8 bytes, so 8 succeeds and 7 fails. The failure also
    // empties the vector, which still held the bytes of the earlier read.
    EXPECT_FALSE(Read_Data_File("FAR.BIN", data, 7));  // one byte over the limit
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(Read_Data_File("FAR.BIN", data, 8));
    Write_Host_File(Here.File("EMPTY.BIN"), "");
    // An empty file is a success, so callers must go by the return value and not by whether any
    // bytes came back.
    EXPECT_TRUE(Read_Data_File("EMPTY.BIN", data, 8));
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(Read_Data_File("NONE.BIN", data, 100));
    EXPECT_FALSE(Data_File_Exists("NONE.BIN"));
    EXPECT_FALSE(Read_Data_File(nullptr, data, 100));
    EXPECT_FALSE(Read_Data_File("", data, 100));
}

TEST_F(DataFiles, WritesGoToTheDiskUnderThePlainName)
{
    const char bytes[] = "table";
    // The count of 5 leaves out the terminating zero of the array.
    ASSERT_TRUE(Write_Data_File("OUT.BIN", bytes, 5));
    EXPECT_EQ(Read_Host_File(Here.File("OUT.BIN")), "table");
    // Directories that do not exist are not created on the way; the write fails instead.
    EXPECT_FALSE(Write_Data_File((Here.Path() + "/NO/SUCH/DIR.BIN").c_str(), bytes, 5));
    EXPECT_FALSE(Write_Data_File(nullptr, bytes, 5));
    EXPECT_FALSE(Write_Data_File("NULL.BIN", nullptr, 5));
}

// A file class that serves one name from memory, as an archive would.
class ArchivedFile : public MemoryFileClass {
public:
    // Bytes is static, so it already exists when the base class receives it, before this object's
    // own members are set up. The length leaves out the terminating zero.
    ArchivedFile() : MemoryFileClass(Bytes, static_cast<int>(std::strlen(Bytes))) {}
    // The reader hands over the wanted name here. The answer is remembered in Served, and Exists
    // reports it later, so a file that was never named does not exist.
    const char* Set_Name(const char* name) override
    {
        Served = name != nullptr && std::strcmp(name, "INSIDE.BIN") == 0;
        return "INSIDE.BIN";
    }
    bool Exists(bool = false) override { return Served; }
    static char Bytes[];
    bool Served = false;
};
char ArchivedFile::Bytes[] = "from the archive";

TEST_F(DataFiles, AnInstalledFileClassTakesOverTheReads)
{
    // The maker returns a new file object that its caller owns. Installing it gives back the
    // previous maker, which is not null even when nothing was installed before.
    DataFileMaker previous = Set_Data_File_Maker([]() -> std::unique_ptr<FileClass> {
        return std::make_unique<ArchivedFile>();
    });
    EXPECT_NE(previous, nullptr);
    std::vector<uint8_t> data;
    ASSERT_TRUE(Read_Data_File("INSIDE.BIN", data, 100));
    EXPECT_EQ(std::string(data.begin(), data.end()), "from the archive");
    EXPECT_FALSE(Data_File_Exists("OTHER.BIN"));
    // Null restores the default reader. INSIDE.BIN was never written to the disk, so the same read
    // now fails.
    Set_Data_File_Maker(nullptr);  // back to the disk
    EXPECT_FALSE(Read_Data_File("INSIDE.BIN", data, 100));
}

}  // namespace
