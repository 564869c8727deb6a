#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "library/memfile.h"

TEST(MemoryFile, ReadsWhatTheBlockHolds)
{
    char block[100] = "forty bytes of text in a hundred-byte b.";
    MemoryFileClass file(block, 40);
    EXPECT_STREQ(file.Get_Name(), "UNKNOWN");
    EXPECT_TRUE(file.Exists());
    char out[60];
    // A closed file opens for one read and closes again.
    EXPECT_EQ(file.Read(out, 60), 40);
    EXPECT_FALSE(file.Is_Open());
    ASSERT_TRUE(file.Open(READ));
    EXPECT_FALSE(file.Open(READ));  // already open: the position stays
    EXPECT_EQ(file.Read(out, 6), 6);
    EXPECT_EQ(file.Seek(0, SEEK_CUR), 6);
    EXPECT_EQ(file.Seek(500, SEEK_SET), 40);
    EXPECT_EQ(file.Seek(-50, SEEK_END), 0);
    EXPECT_EQ(file.Write("x", 1), 0);  // not open for writing
    file.Close();
}

TEST(MemoryFile, WritesStayInsideTheBlock)
{
    MemoryFileClass file(nullptr, 100);
    std::string data(150, 'w');
    ASSERT_TRUE(file.Open(WRITE));
    EXPECT_EQ(file.Size(), 0);
    EXPECT_EQ(file.Write(data.data(), 150), 100);
    EXPECT_EQ(file.Size(), 100);
    EXPECT_EQ(file.Seek(500, SEEK_SET), 100);
    char out[4];
    EXPECT_EQ(file.Read(out, 4), 0);  // not open for reading
    file.Close();

    // Opened for writing, a seek may go to the end of the block and the data
    // grows to meet it.
    MemoryFileClass text(nullptr, 64);
    ASSERT_TRUE(text.Open(READ_WRITE));
    EXPECT_EQ(text.Size(), 64);
    EXPECT_FALSE(text.Create());  // open
    text.Close();
    EXPECT_TRUE(text.Create());
    EXPECT_EQ(text.Size(), 0);
    ASSERT_TRUE(text.Open(READ_WRITE));
    EXPECT_EQ(text.Seek(10, SEEK_SET), 10);
    EXPECT_EQ(text.Size(), 10);

    MemoryFileClass none(nullptr, 0);
    EXPECT_FALSE(none.Open(READ));
    EXPECT_EQ(none.Write("x", 1), 0);
}
