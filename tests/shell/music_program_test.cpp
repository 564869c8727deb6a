// The main menu's music as a player hears it: the program on an X server of
// the test's own, its sound sent by SDL's file audio driver into a file of
// raw samples (22,050 Hz, 16-bit mono, as the mixer makes them).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/program.h"
#include "support/testsupport.h"

namespace {

constexpr size_t BYTES_A_SECOND = 22050 * 2;

std::vector<int16_t> Read_Samples(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = int16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
    }
    return samples;
}

int Peak(const std::vector<int16_t>& samples, size_t from)
{
    int peak = 0;
    for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

class MenuMusic : public ::testing::Test {
protected:
    void SetUp() override
    {
        VANTREL_SKIP_UNLESS(platform::Display_Present(), "no X server");
        Server = std::make_unique<program::PrivateXServer>();
        ASSERT_FALSE(Server->Display.empty()) << "Xvfb did not start";
        program::Copy_Data_Set(Dir.Path());
    }

    // Runs the program until its sound reaches the given length and gives
    // the last second of it.
    std::vector<int16_t> Last_Second_After(double seconds)
    {
        std::string out = Dir.File("sound.raw");
        program::Child game(Dir.Path(), false, Server->Display,
                            {"VANTREL_AUDIO=sdl2", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + out});
        EXPECT_GT(game.Pid, 0);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < until && game.Running()) {
            std::error_code error;
            auto size = std::filesystem::file_size(out, error);
            if (!error && size >= size_t(seconds * BYTES_A_SECOND)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_TRUE(game.Running()) << "the program ended";
        std::vector<int16_t> samples = Read_Samples(out);
        EXPECT_GE(samples.size() * 2, size_t(seconds * BYTES_A_SECOND)) << "no sound came";
        if (samples.size() < BYTES_A_SECOND / 2) return {};
        return std::vector<int16_t>(samples.end() - BYTES_A_SECOND / 2, samples.end());
    }

    void Set_Score_Volume(const char* value)
    {
        std::string path = Dir.File("VANTREL.INI");
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = text.find("ScoreVolume=");
        ASSERT_NE(at, std::string::npos);
        size_t end = text.find_first_of("\r\n", at);
        text.replace(at, end - at, std::string("ScoreVolume=") + value);
        std::ofstream(path, std::ios::binary) << text;
    }

    testsupport::TempDir Dir;
    std::unique_ptr<program::PrivateXServer> Server;
};

// The logo movie's sound is over within a few seconds; by twelve the menu
// stands and the intro theme plays, again and again.
TEST_F(MenuMusic, TheIntroThemePlaysAtTheMenu)
{
    std::vector<int16_t> tail = Last_Second_After(12.0);
    EXPECT_GT(Peak(tail, 0), 1000);
}

TEST_F(MenuMusic, AtMusicVolumeZeroTheMenuIsSilent)
{
    Set_Score_Volume("0");
    std::vector<int16_t> tail = Last_Second_After(12.0);
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(Peak(tail, 0), 0);
}

}  // namespace
