/*
 * Runs a BufferedFileClass against real files in a temporary directory, with the errors it reports
 * collected in Errors. Most tests write a host file, set up a cache, open, read or write through
 * the object, close, and then read the host file back to see what reached the disk. Cache(0,
 * nullptr) asks for a window holding the whole file and a positive size for one that slides.
 * Writes may stay in memory until the window moves, the file closes or the cache goes, so the
 * point at which the disk is looked at matters.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "file_support.h"
#include "library/bufffile.h"
#include "support/testsupport.h"

namespace {

using File = Recording<BufferedFileClass>;

class BufferedFile : public ::testing::Test {
protected:
    testsupport::TempDir Dir;
    // Built from Dir, so it must stay declared after it. No file exists here until a test writes
    // one.
    std::string Path = Dir.File("PICTURE.PCX");
};

}  // namespace

TEST_F(BufferedFile, CacheSizes)
{
    Write_Host_File(Path, Counting_Bytes(5000));
    {
        File file(Path.c_str());
        ASSERT_TRUE(file.Cache(0, nullptr));
        ASSERT_TRUE(file.Open(READ));
        EXPECT_EQ(file.Size(), 5000);
        // Asks for 1000 bytes more than the file holds, so the count must come back short.
        std::string got(6000, '\0');
        EXPECT_EQ(file.Read(got.data(), 6000), 5000);
        EXPECT_EQ(got.substr(0, 5000), Counting_Bytes(5000));
        // A second set-up keeps the first cache.
        EXPECT_FALSE(file.Cache(2048, nullptr));
        EXPECT_TRUE(file.Cache(0, nullptr));
        file.Close();
    }
    File missing(Dir.File("NONE.PCX").c_str());
    EXPECT_FALSE(missing.Cache(0, nullptr));

    File small(Path.c_str());
    char memory[1000];
    // A caller's buffer cannot be enlarged, so 1000 bytes are refused here, while the 500 asked
    // for below are raised to 1024.
    EXPECT_FALSE(small.Cache(1000, memory));
    EXPECT_EQ(small.Errors.back(), (ReportedError{FILE_ERROR_CACHE_TOO_SMALL, false, ""}));
    EXPECT_FALSE(small.Cache(0, memory));
    // Raised to the least size when the file allocates it: a 500-byte
    // window slides over the file in 1024-byte steps.
    ASSERT_TRUE(small.Cache(500, nullptr));
    std::string got(5000, '\0');
    // The file was never opened; the read opens it for this one call. Its 5000 bytes take four
    // full windows (4096) and a last one of 904.
    EXPECT_EQ(small.Read(got.data(), 5000), 5000);
    EXPECT_EQ(got, Counting_Bytes(5000));
}

TEST_F(BufferedFile, ReadsOfAWholeFileCacheDoNotTouchTheDisk)
{
    Write_Host_File(Path, "0123456789");
    File file(Path.c_str());
    ASSERT_TRUE(file.Cache(0, nullptr));
    // With the disk file gone before Open, all that follows can only be answered from the bytes
    // Cache read in.
    std::remove(Path.c_str());
    EXPECT_TRUE(file.Exists());
    ASSERT_TRUE(file.Open(READ));
    char got[20];
    // 10 bytes less 4 gives position 6, which leaves 4 bytes for the read of 20.
    EXPECT_EQ(file.Seek(-4, SEEK_END), 6);
    EXPECT_EQ(file.Read(got, 20), 4);
    EXPECT_EQ(std::string(got, 4), "6789");
    file.Close();
    EXPECT_TRUE(file.Errors.empty());
}

TEST_F(BufferedFile, LargeWriteReachesTheDiskWhenTheWindowFillsAndAtClose)
{
    std::string data = Counting_Bytes(300000);
    File file(Path.c_str());
    ASSERT_TRUE(file.Cache(200000, nullptr));
    ASSERT_TRUE(file.Open(WRITE));
    // Ten writes make 250000 bytes. The first eight fill the 200000-byte window, which goes to
    // disk; the last two wait in memory, so the host file is 50000 short.
    for (int at = 0; at < 250000; at += 25000) ASSERT_EQ(file.Write(data.data() + at, 25000), 25000);
    EXPECT_EQ(Read_Host_File(Path).size(), 200000u);
    EXPECT_EQ(file.Write(data.data() + 250000, 50000), 50000);
    // The size counts the 100000 bytes still held in memory.
    EXPECT_EQ(file.Size(), 300000);
    file.Close();
    EXPECT_EQ(Read_Host_File(Path), data);
    EXPECT_TRUE(file.Errors.empty());
}

TEST_F(BufferedFile, OverwriteWritesBackOnlyTheChangedBytes)
{
    Write_Host_File(Path, Counting_Bytes(5000));
    File file(Path.c_str());
    ASSERT_TRUE(file.Cache(0, nullptr));
    // With a cache, READ_WRITE keeps the old contents; DiskFileClass empties the file for the same
    // access.
    ASSERT_TRUE(file.Open(READ_WRITE));
    EXPECT_EQ(file.Seek(100, SEEK_SET), 100);
    EXPECT_EQ(file.Write("ABCDEFGHIJ", 10), 10);
    // A change made on the disk behind the cache's back, outside those 10
    // bytes, survives the write-back.
    std::string onDisk = Read_Host_File(Path);
    // Byte 0 lies outside the changed range 100 to 109. Writing back the whole window would put
    // the old byte over the 'Z'.
    onDisk[0] = 'Z';
    Write_Host_File(Path, onDisk);
    file.Close();
    std::string expected = Counting_Bytes(5000);
    expected.replace(100, 10, "ABCDEFGHIJ");
    expected[0] = 'Z';
    EXPECT_EQ(Read_Host_File(Path), expected);
}

TEST_F(BufferedFile, WrongDirectionIsRefused)
{
    Write_Host_File(Path, "abc");
    File file(Path.c_str());
    ASSERT_TRUE(file.Cache(0, nullptr));
    ASSERT_TRUE(file.Open(READ));
    EXPECT_EQ(file.Write("x", 1), 0);
    EXPECT_EQ(file.Errors.back(), (ReportedError{FILE_ERROR_WRONG_ACCESS, false, ""}));
    // Opened again without a Close between; the count of 2 below shows that this open reported
    // nothing itself.
    ASSERT_TRUE(file.Open(WRITE));
    char c;
    EXPECT_EQ(file.Read(&c, 1), 0);
    EXPECT_EQ(file.Errors.size(), 2u);
    file.Close();
}

TEST_F(BufferedFile, ChangesAreWrittenBackBeforeTheCacheGoes)
{
    Write_Host_File(Path, "aaaaaaaaaa");
    {
        File file(Path.c_str());
        ASSERT_TRUE(file.Cache(0, nullptr));
        ASSERT_TRUE(file.Open(READ_WRITE));
        file.Write("bb", 2);
        // Must write "bb" out and leave the disk file at offset 2. If the position were lost, "cc"
        // would land on top of "bb".
        file.Free_Cache();
        // Without the cache the object is the open disk file, at the same place.
        EXPECT_TRUE(file.Is_Open());
        file.Write("cc", 2);
    }
    EXPECT_EQ(Read_Host_File(Path), "bbccaaaaaa");
    {
        File file(Path.c_str());
        ASSERT_TRUE(file.Cache(2048, nullptr));
        ASSERT_TRUE(file.Open(READ_WRITE));
        file.Seek(8, SEEK_SET);
        // No Close follows: the destructor at the end of the block has to write this back.
        file.Write("dd", 2);
    }
    EXPECT_EQ(Read_Host_File(Path), "bbccaaaadd");
}

TEST_F(BufferedFile, WriteToAClosedCachedFileAddsToIt)
{
    Write_Host_File(Path, "head");
    File file(Path.c_str());
    ASSERT_TRUE(file.Cache(0, nullptr));
    EXPECT_EQ(file.Write("-tail", 5), 5);
    EXPECT_FALSE(file.Is_Open());
    EXPECT_EQ(Read_Host_File(Path), "head-tail");
    char got[16];
    // A closed file has no position to keep, so the read starts at byte 0 and finds 4 + 5 bytes.
    EXPECT_EQ(file.Read(got, 16), 9);
    EXPECT_EQ(std::string(got, 9), "head-tail");
}

TEST_F(BufferedFile, RandomOperationsMatchAPlainModel)
{
    // Whole-file and sliding windows alike, against a string that does the
    // same reads, writes and seeks.
    for (int cacheSize : {0, 1024, 1500, 20000}) {
        // Seeded from the cache size, so each size gets its own sequence and a failure can be
        // repeated.
        std::mt19937 random(static_cast<unsigned>(cacheSize) + 7);
        std::string model = Counting_Bytes(7000);
        Write_Host_File(Path, model);
        File file(Path.c_str());
        ASSERT_TRUE(file.Cache(cacheSize, nullptr));
        ASSERT_TRUE(file.Open(READ_WRITE));
        int position = 0;
        for (int step = 0; step < 400; ++step) {
            int choice = static_cast<int>(random() % 4);
            // Lengths reach 2499, beyond the 1024 and 1500 windows, so one call may have to slide
            // the window more than once.
            int length = static_cast<int>(random() % 2500);
            if (choice == 0) {
                // Targets run from 100 before the start to 99 past the end; Seek must clamp them
                // as the model does.
                int target = static_cast<int>(random() % (model.size() + 200)) - 100;
                position = std::clamp(target, 0, static_cast<int>(model.size()));
                ASSERT_EQ(file.Seek(target, SEEK_SET), position) << "step " << step;
            } else if (choice == 1) {
                std::string got(static_cast<size_t>(length), '\0');
                int expected = std::min(length, static_cast<int>(model.size()) - position);
                ASSERT_EQ(file.Read(got.data(), length), expected) << "step " << step;
                ASSERT_EQ(got.substr(0, static_cast<size_t>(expected)),
                          model.substr(static_cast<size_t>(position), static_cast<size_t>(expected)))
                    << "step " << step << " cache " << cacheSize;
                position += expected;
            } else if (choice == 3 && step % 5 == 0) {
                // Closing writes back; the window that slid on is not taken
                // for the file's start when it opens again.
                file.Close();
                ASSERT_TRUE(file.Open(READ_WRITE));
                position = 0;
            } else {
                // Choice 2 writes, and so does choice 3 on four steps out of five. The letter
                // changes with the step, so bytes left over from an earlier write show up.
                std::string bytes(static_cast<size_t>(length), static_cast<char>('A' + step % 26));
                ASSERT_EQ(file.Write(bytes.data(), length), length);
                if (position + length > static_cast<int>(model.size())) model.resize(static_cast<size_t>(position + length));
                model.replace(static_cast<size_t>(position), static_cast<size_t>(length), bytes);
                position += length;
            }
            ASSERT_EQ(file.Size(), static_cast<int>(model.size()));
        }
        file.Close();
        EXPECT_EQ(Read_Host_File(Path), model) << "cache " << cacheSize;
        EXPECT_TRUE(file.Errors.empty());
    }
}

TEST_F(BufferedFile, WithoutACacheItIsTheDiskFile)
{
    File file(Path.c_str());
    EXPECT_FALSE(file.Open(READ));
    // The missing file is reported with the system's own code, 2 for file not found, as no cache
    // stands between.
    EXPECT_EQ(file.Errors.back().Code, 2);
    ASSERT_TRUE(file.Open(WRITE));
    EXPECT_EQ(file.Write("plain", 5), 5);
    file.Close();
    EXPECT_EQ(Read_Host_File(Path), "plain");
}
