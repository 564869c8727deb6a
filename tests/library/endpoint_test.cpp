#include <gtest/gtest.h>

#include <string>

#include "file_support.h"
#include "library/buffpipe.h"
#include "library/buffstraw.h"
#include "library/diskfile.h"
#include "library/filepipe.h"
#include "library/filestraw.h"
#include "support/testsupport.h"

TEST(BufferEndPoints, NeverGoPastTheBufferGiven)
{
    char block[12];
    std::fill(block, block + 12, '#');
    {
        // The pipe is given the first 10 bytes; the last two are a guard.
        BufferPipeClass pipe(block, 10);
        EXPECT_EQ(pipe.Put("abcdefgh", 8), 8);
        EXPECT_EQ(pipe.Put("ijklmn", 6), 2);
        EXPECT_EQ(pipe.Put("op", 2), 0);
        EXPECT_EQ(pipe.Put(nullptr, 2), 0);
    }
    EXPECT_EQ(std::string(block, 12), "abcdefghij##");

    // A pipe or straw over a block of no size moves nothing.
    BufferPipeClass empty(block, 0);
    EXPECT_EQ(empty.Put("x", 1), 0);
    BufferStrawClass none(block, 0);
    char out[20];
    EXPECT_EQ(none.Get(out, 20), 0);

    BufferStrawClass straw(block, 10);
    EXPECT_EQ(straw.Get(out, 20), 10);
    EXPECT_EQ(std::string(out, 10), "abcdefghij");
    EXPECT_EQ(straw.Get(out, 20), 0);
    EXPECT_EQ(straw.Get(nullptr, 20), 0);
}

// The buffer straw lends its bytes in place, as far as the buffer reaches,
// and what it lends counts as delivered.
TEST(BufferEndPoints, StrawLendsInPlace)
{
    const char block[] = "abcdefghij";
    BufferStrawClass straw(block, 10);
    const void* bytes = nullptr;
    EXPECT_EQ(straw.Lend(bytes, 4), 4);
    EXPECT_EQ(bytes, block);
    char out[20];
    EXPECT_EQ(straw.Get(out, 3), 3);
    EXPECT_EQ(std::string(out, 3), "efg");
    EXPECT_EQ(straw.Lend(bytes, 20), 3);
    EXPECT_EQ(bytes, block + 7);
    EXPECT_EQ(straw.Lend(bytes, 20), 0);
    EXPECT_EQ(straw.Get(out, 20), 0);
    BufferStrawClass none(block, 0);
    EXPECT_EQ(none.Lend(bytes, 4), 0);
}

TEST(BufferEndPoints, TakeABufferObjectWithoutOwningItsMemory)
{
    BufferClass owned(16);
    {
        BufferPipeClass pipe(owned);
        EXPECT_EQ(pipe.Put("0123456789abcdefXYZ", 19), 16);
        BufferStrawClass straw(owned);
        char out[20];
        EXPECT_EQ(straw.Get(out, 20), 16);
        EXPECT_EQ(std::string(out, 16), "0123456789abcdef");
    }
    // The ends referred to the memory; it is still the owner's.
    EXPECT_EQ(std::string(owned.Get_Buffer(), 4), "0123");
}

TEST(BufferEndPoints, ChainThroughAPassingPipe)
{
    char block[8] = {};
    PipeClass head;
    BufferPipeClass tail(block, 8);
    head.Send_To(&tail);
    EXPECT_EQ(head.Put("0123456789", 10), 8);
    EXPECT_EQ(head.Finish(), 0);
}

class FileEndPoints : public ::testing::Test {
protected:
    testsupport::TempDir Dir;
};

TEST_F(FileEndPoints, PipeOpensEmptiesWritesAndClosesOnFinish)
{
    std::string path = Dir.File("OUT.BIN");
    Write_Host_File(path, "old contents that go");
    DiskFileClass file(path.c_str());
    {
        FilePipeClass pipe(file);
        EXPECT_EQ(pipe.Put("new", 3), 3);
        EXPECT_TRUE(file.Is_Open());
        EXPECT_EQ(pipe.Put("er", 2), 2);
        EXPECT_EQ(pipe.Put("", 0), 0);
        pipe.Finish();
        EXPECT_FALSE(file.Is_Open());
    }
    EXPECT_EQ(Read_Host_File(path), "newer");

    // A file the caller opened stays open when the pipe goes.
    ASSERT_TRUE(file.Open(WRITE));
    {
        FilePipeClass pipe(file);
        pipe.Put("x", 1);
    }
    EXPECT_TRUE(file.Is_Open());
    file.Close();

    // A pipe that opened its file closes it when destroyed without a finish.
    {
        FilePipeClass pipe(file);
        pipe.Put("y", 1);
    }
    EXPECT_FALSE(file.Is_Open());
    EXPECT_EQ(Read_Host_File(path), "y");
}

TEST_F(FileEndPoints, StrawReadsInPiecesAndClosesWhenItGoes)
{
    std::string path = Dir.File("IN.BIN");
    Write_Host_File(path, Counting_Bytes(300));
    DiskFileClass file(path.c_str());
    {
        FileStrawClass straw(file);
        std::string got;
        char piece[128];
        int n;
        while ((n = straw.Get(piece, sizeof(piece))) > 0) got.append(piece, static_cast<size_t>(n));
        EXPECT_EQ(got, Counting_Bytes(300));
        EXPECT_TRUE(file.Is_Open());
    }
    EXPECT_FALSE(file.Is_Open());

    std::string none = Dir.File("NONE.BIN");
    Recording<DiskFileClass> missing(none.c_str());
    FileStrawClass straw(missing);
    char byte;
    EXPECT_EQ(straw.Get(&byte, 1), 0);
    EXPECT_FALSE(missing.Is_Open());
    EXPECT_TRUE(missing.Errors.empty());
}
