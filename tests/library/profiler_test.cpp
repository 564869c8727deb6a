#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "library/profiler.h"
#include "platform/timer.h"
#include "support/testsupport.h"

namespace {

// Runs each case in a directory of its own, where "profile.bin" lands.
class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Old = std::filesystem::current_path();
        std::filesystem::current_path(Dir.Path());
    }
    void TearDown() override
    {
        Stop_Profiler();
        platform::Manual_Clock_Enable(false);
        std::filesystem::current_path(Old);
    }
    std::vector<uint32_t> Read_Profile() const
    {
        std::ifstream in(Dir.File("profile.bin"), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.size() % 4, 0u);
        std::vector<uint32_t> words;
        for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
            words.push_back(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | static_cast<uint32_t>(bytes[i + 3]) << 24);
        }
        return words;
    }
    testsupport::TempDir Dir;
    std::filesystem::path Old;
};

TEST_F(ProfilerTest, StoppingWithoutAProfileWritesNothing)
{
    Stop_Profiler();
    EXPECT_FALSE(std::filesystem::exists(Dir.File("profile.bin")));
}

TEST_F(ProfilerTest, ASampleEveryMillisecondAfterTheMark)
{
    platform::Manual_Clock_Enable(true);
    Start_Profiler();
    ASSERT_TRUE(Profiler_Running());
    Start_Profiler();  // already running: nothing changes
    platform::Manual_Clock_Advance(25);
    EXPECT_EQ(Profiler_Sample_Count(), 26);
    ProfileHooks.Enter(0x1234);
    EXPECT_EQ(ProfileCurrentLocation, 0x1234u);
    ProfileHooks.Exit();
    Stop_Profiler();
    EXPECT_FALSE(Profiler_Running());
    std::vector<uint32_t> words = Read_Profile();
    ASSERT_EQ(words.size(), 26u);
    EXPECT_EQ(words[0], PROFILE_MARK);
    platform::Manual_Clock_Advance(10);  // stopped: no more samples
    EXPECT_EQ(Profiler_Sample_Count(), 26);
}

TEST_F(ProfilerTest, AFullTableStopsItselfAndWritesAllEntries)
{
    platform::Manual_Clock_Enable(true);
    Start_Profiler();
    platform::Manual_Clock_Advance(PROFILE_ENTRIES + 5);
    EXPECT_FALSE(Profiler_Running());
    EXPECT_EQ(std::filesystem::file_size(Dir.File("profile.bin")), 240000u);
}

// The real timer samples this thread from its own thread while the thread
// spins in the test's own code: the samples fall inside the executable.
TEST_F(ProfilerTest, SamplesOfAnotherThreadLieInTheProgramsCode)
{
    Start_Profiler();
    // Nearly all the time goes to the inner loop, in the test's own code; the
    // clock is read seldom. A loaded machine answers fewer samples, so the
    // wait is long and one sample in the program's code is enough.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    volatile uint64_t spin = 0;
    while (Profiler_Sample_Count() < 20 && std::chrono::steady_clock::now() < end) {
        for (int i = 0; i < 200000; ++i) spin = spin + 1;
    }
    Stop_Profiler();
    std::vector<uint32_t> words = Read_Profile();
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[0], PROFILE_MARK);
    int inside = 0;
    for (size_t i = 1; i < words.size(); ++i) inside += words[i] < 256u * 1024 * 1024;
    EXPECT_GT(inside, 0);
}

}  // namespace
