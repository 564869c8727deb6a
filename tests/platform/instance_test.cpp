#include "platform/instance.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/testsupport.h"

namespace fs = std::filesystem;

// A game that takes no requests for a while (busy, or paused behind another
// window) must not hold up later starts: asking it to come forward never
// waits, even once its queue of requests is full.
TEST(SingleInstance, AskingABusyHolderNeverWaits)
{
    testsupport::TempDir dir;
    std::string old = fs::current_path().string();
    fs::current_path(dir.Path());
    ASSERT_TRUE(platform::Claim_Single_Instance());
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(platform::Ask_Instance_Forward()) << i;
    int taken = platform::Serve_Instance_Requests();
    EXPECT_GT(taken, 0);
    EXPECT_LE(taken, 100);
    platform::Release_Single_Instance();
    EXPECT_FALSE(platform::Ask_Instance_Forward());
    fs::current_path(old);
}
