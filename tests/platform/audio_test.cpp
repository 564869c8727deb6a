/*
 * Drives the audio layer through its public calls and compares the mixed 22050 Hz mono output
 * sample by sample. The fixture puts the clock in manual mode before creating a device, so sound
 * advances by exact milliseconds and the output can be collected afterwards. Tests fill buffers
 * through lock and unlock, start them, advance the clock and take the result. Clock, injected
 * faults and the single device are process-wide, so teardown has to reset them for the next test.
 * The last two tests leave the manual clock off and choose the backend through environment
 * variables instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/audio.h"
#include "platform/timer.h"

namespace {

using namespace platform;

AudioFormat Pcm_Format(uint32_t rate, int bits, int channels)
{
    // Block align is the bytes of one frame over all channels, and the byte rate follows from it:
    // 16-bit stereo at 22050 Hz gives 2 * 16 / 8 = 4 and 88200. A width that is not whole bytes
    // rounds down, so 12-bit mono gives 1.
    uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return AudioFormat{1, static_cast<uint16_t>(channels), rate, align * rate, align, static_cast<uint16_t>(bits)};
}

// A headless device on the manual clock, with a primary buffer.
struct HeadlessAudio : testing::Test {
    AudioDevice* Device = nullptr;
    AudioBuffer* Primary = nullptr;

    void SetUp() override
    {
        // The clock must be manual before the device exists. The name check then stops the test
        // early if a device with its own thread was chosen, since exact sample counts would mean
        // nothing there.
        Manual_Clock_Enable(true);
        ASSERT_EQ(Audio_Create_Device(&Device), AUDIO_OK);
        ASSERT_STREQ(Audio_Backend_Name(Device), "headless");
        // Level 2 is what lets tests set the primary format; FormatsAndLevelsAreChecked drops to 1
        // and is refused.
        ASSERT_EQ(Audio_Set_Cooperative_Level(Device, nullptr, 2), AUDIO_OK);
        AudioBufferDesc desc{AUDIO_PRIMARY_BUFFER | AUDIO_CONTROL_VOLUME, 0, nullptr};
        ASSERT_EQ(Audio_Create_Buffer(Device, desc, &Primary), AUDIO_OK);
        // Discards whatever was mixed during setup, so that a test's first Run starts at its own
        // samples.
        Audio_Take_Output();
    }
    void TearDown() override
    {
        // A fault left armed by a test that ended early would hit the next test's calls. The
        // device must go too, because a second one is refused while it exists.
        Audio_Clear_Faults();
        Audio_Release_Device(Device);
        Manual_Clock_Enable(false);
    }

    // Creates a buffer exactly as large as the data and fills it. The checks are EXPECT because
    // ASSERT needs a function returning void; after a failed creation the null pointer is still
    // passed on to Write.
    AudioBuffer* Buffer(uint32_t rate, int bits, int channels, const std::vector<uint8_t>& data)
    {
        AudioFormat format = Pcm_Format(rate, bits, channels);
        AudioBufferDesc desc{AUDIO_CONTROL_VOLUME, static_cast<uint32_t>(data.size()), &format};
        AudioBuffer* buffer = nullptr;
        EXPECT_EQ(Audio_Create_Buffer(Device, desc, &buffer), AUDIO_OK);
        Write(buffer, 0, data);
        return buffer;
    }

    // Copies data in at a byte offset. A range running past the end comes back as two pieces, the
    // second starting at the buffer's beginning, so the source continues at n1 for the second
    // copy. A failed ASSERT leaves this function but not the calling test.
    static void Write(AudioBuffer* buffer, uint32_t offset, const std::vector<uint8_t>& data)
    {
        void *p1, *p2;
        uint32_t n1, n2;
        ASSERT_EQ(Audio_Lock(buffer, offset, static_cast<uint32_t>(data.size()), &p1, &n1, &p2, &n2, 0), AUDIO_OK);
        std::memcpy(p1, data.data(), n1);
        if (n2 != 0) std::memcpy(p2, data.data() + n1, n2);
        ASSERT_EQ(Audio_Unlock(buffer, p1, n1, p2, n2), AUDIO_OK);
    }

    // The output of the next `ms` milliseconds.
    static std::vector<int16_t> Run(unsigned ms)
    {
        // Taking the output empties it, so the result holds everything mixed since the last take,
        // not just these milliseconds. Fractions of a sample are dropped: 10 ms is 220.5 samples
        // and yields 220.
        Manual_Clock_Advance(ms);
        return Audio_Take_Output();
    }
};

// Lays samples out low byte first, as the buffers hold them: 1000 (0x03E8) becomes E8 03, and
// -1000 (0xFC18) becomes 18 FC.
std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    for (int16_t s : samples) {
        out.push_back(static_cast<uint8_t>(s));
        out.push_back(static_cast<uint8_t>(s >> 8));
    }
    return out;
}

// Rising samples that start at -20000, so a shifted, lost or doubled sample shows up in a
// comparison. The last value must fit 16 bits: 2205 samples in steps of 17 end at 2204 * 17 -
// 20000 = 17468.
std::vector<int16_t> Ramp(size_t n, int step)
{
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(static_cast<int>(i) * step - 20000);
    return out;
}

TEST_F(HeadlessAudio, MixesAKnownSampleExactlyAtFullVolume)
{
    std::vector<int16_t> ramp = Ramp(2205, 17);  // 100 ms
    AudioBuffer* b = Buffer(22050, 16, 1, Pcm16(ramp));
    ASSERT_EQ(Audio_Play(b, false), AUDIO_OK);
    std::vector<int16_t> out = Run(150);
    // 150 ms is 3307.5 samples, cut to 3307. The ramp fills the first 2205 and silence the other
    // 1102, which shows that the output keeps flowing after the sound ends.
    ASSERT_EQ(out.size(), 3307u);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 2205), ramp);
    EXPECT_EQ(std::vector<int16_t>(out.begin() + 2205, out.end()), std::vector<int16_t>(1102, 0));
    uint32_t status = 99;
    EXPECT_EQ(Audio_Get_Status(b, &status), AUDIO_OK);
    EXPECT_EQ(status, 0u);  // played once and stopped
}

// A long game on the manual clock, its output never taken: the newest
// three minutes or so are kept, the sound played last at their end. (Trimmed
// at every call, this took minutes; a game of tests runs half an hour.)
TEST_F(HeadlessAudio, KeepsTheNewestOutputOfALongRunWithoutSlowingDown)
{
    constexpr size_t kept = size_t(1) << 22;
    // A quarter of an hour of 66 ms frames, each asking where the mix is.
    for (int step = 0; step < 15 * 60 * 15; ++step) {
        Manual_Clock_Advance(66);
        uint32_t status = 0;
        ASSERT_EQ(Audio_Get_Status(Primary, &status), AUDIO_OK);
    }
    std::vector<int16_t> ramp = Ramp(2205, 17);
    AudioBuffer* b = Buffer(22050, 16, 1, Pcm16(ramp));
    ASSERT_EQ(Audio_Play(b, false), AUDIO_OK);
    std::vector<int16_t> out = Run(100);
    // Nothing was taken during the loop, so this one take returns the full kept length, with the
    // ramp as its last 2205 samples.
    ASSERT_EQ(out.size(), kept);
    EXPECT_EQ(std::vector<int16_t>(out.end() - 2205, out.end()), ramp);
    EXPECT_EQ(Run(10).size(), 220u) << "the kept output was not handed over whole";
}

// Each case plays a few frames and compares the start of the output. 8-bit samples are unsigned
// around 0x80, so 0x90 becomes (144 - 128) * 256 = 4096. Stereo is averaged into one channel: 1000
// and 3000 give 2000.
TEST_F(HeadlessAudio, ResamplesOtherRatesAndFormats)
{
    struct Case {
        const char* Name;
        uint32_t Rate;
        int Bits, Channels;
        std::vector<uint8_t> Data;
        std::vector<int16_t> Expected;  // the first output samples
    };
    const Case cases[] = {
        // Half the rate: every frame, then the midpoint to the next.
        {"11025 Hz", 11025, 16, 1, Pcm16({1000, 3000, -1000, 500}), {1000, 2000, 3000, 1000, -1000, -250}},
        // Twice the rate: every other frame.
        {"44100 Hz", 44100, 16, 1, Pcm16({10, 20, 30, 40, 50, 60}), {10, 30, 50}},
        {"8-bit", 22050, 8, 1, {0x80, 0xFF, 0x00, 0x90}, {0, 127 * 256, -128 * 256, 16 * 256}},
        {"stereo", 22050, 16, 2, Pcm16({1000, 3000, -400, -800}), {2000, -600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AudioBuffer* b = Buffer(c.Rate, c.Bits, c.Channels, c.Data);
        ASSERT_EQ(Audio_Play(b, false), AUDIO_OK);
        std::vector<int16_t> out = Run(10);
        // The 10 ms run returns about 220 samples; just the ones the case lists are compared.
        out.resize(c.Expected.size());
        EXPECT_EQ(out, c.Expected);
        Audio_Release_Buffer(b);
        Run(100);
    }
}

// Volume is in hundredths of a decibel, from -10000 to 0, and gain is a fixed-point factor with
// 65536 as one. -600 gives 10^(-600/2000) = 0.5012, which turns a sample of 20000 into about
// 10024.
TEST_F(HeadlessAudio, VolumeBecomesGainAndBuffersAddWithClipping)
{
    EXPECT_EQ(Audio_Volume_Gain(0), 65536);
    EXPECT_EQ(Audio_Volume_Gain(-10000), 0);
    EXPECT_NEAR(Audio_Volume_Gain(-600), 0.5012 * 65536, 10);  // -6 dB: about half
    EXPECT_NEAR(Audio_Volume_Gain(-2000), 6554, 2);            // -20 dB: a tenth

    AudioBuffer* quiet = Buffer(22050, 16, 1, Pcm16(std::vector<int16_t>(100, 20000)));
    AudioBuffer* loud = Buffer(22050, 16, 1, Pcm16(std::vector<int16_t>(100, 20000)));
    ASSERT_EQ(Audio_Set_Volume(quiet, -600), AUDIO_OK);
    // Values outside the range are refused and leave the earlier setting in place, as the read
    // below confirms.
    EXPECT_EQ(Audio_Set_Volume(quiet, -10001), AUDIO_INVALID);
    EXPECT_EQ(Audio_Set_Volume(quiet, 1), AUDIO_INVALID);
    int32_t volume = 0;
    EXPECT_EQ(Audio_Get_Volume(quiet, &volume), AUDIO_OK);
    EXPECT_EQ(volume, -600);
    // Looping matters here: the three 2 ms runs need about 132 samples, and the buffer holds 100.
    Audio_Play(quiet, true);
    std::vector<int16_t> out = Run(2);
    EXPECT_NEAR(out.at(10), 10024, 2);
    Audio_Play(loud, true);
    out = Run(2);
    // The scaled 10024 and the full 20000 add up to 30024, still within range. At full volume the
    // sum is 40000, which has to stop at 32767.
    EXPECT_NEAR(out.at(10), 30024, 2);
    Audio_Set_Volume(quiet, 0);
    out = Run(2);
    EXPECT_EQ(out.at(10), 32767);  // clipped, not wrapped
}

// Positions are bytes, not frames. At two bytes a frame, 100 ms is 2205 frames or byte 4410. At
// 250 ms the cursor has passed 5512 whole frames, and less one round of 4410 that leaves 1102.
TEST_F(HeadlessAudio, CursorFollowsTheClockAndLoops)
{
    AudioBuffer* b = Buffer(22050, 16, 1, Pcm16(std::vector<int16_t>(4410, 1)));  // 200 ms
    uint32_t play = 1, write = 0;
    ASSERT_EQ(Audio_Get_Position(b, &play, &write), AUDIO_OK);
    EXPECT_EQ(play, 0u);
    Audio_Play(b, true);
    Manual_Clock_Advance(100);
    Audio_Get_Position(b, &play, &write);
    EXPECT_EQ(play, 2205u * 2);
    Manual_Clock_Advance(150);  // 250 ms: wrapped 50 ms in
    Audio_Get_Position(b, &play, &write);
    EXPECT_EQ(play, 1102u * 2);
    uint32_t status = 0;
    Audio_Get_Status(b, &status);
    EXPECT_EQ(status, AUDIO_STATUS_PLAYING | AUDIO_STATUS_LOOPING);
    Audio_Stop(b);
    Manual_Clock_Advance(100);
    Audio_Get_Position(b, &play, &write);
    EXPECT_EQ(play, 1102u * 2);  // a stopped buffer keeps its place
    // Byte 101 lies inside frame 50, so the cursor goes back to that frame's start at byte 100.
    EXPECT_EQ(Audio_Set_Position(b, 101), AUDIO_OK);
    Audio_Get_Position(b, &play, &write);
    EXPECT_EQ(play, 100u);  // whole frames
}

TEST_F(HeadlessAudio, LocksWrapAndTakeEffectOnUnlock)
{
    AudioBuffer* b = Buffer(22050, 16, 1, Pcm16(std::vector<int16_t>(100, 0)));
    void *p1, *p2;
    uint32_t n1, n2;
    // The buffer is 200 bytes long, so 40 bytes from 180 split into 20 at the end (frames 90 to
    // 99) and 20 at the start (frames 0 to 9).
    ASSERT_EQ(Audio_Lock(b, 180, 40, &p1, &n1, &p2, &n2, 0), AUDIO_OK);
    EXPECT_EQ(n1, 20u);
    EXPECT_EQ(n2, 20u);
    std::vector<uint8_t> ones = Pcm16(std::vector<int16_t>(10, 7));
    std::memcpy(p1, ones.data(), n1);
    std::memcpy(p2, ones.data(), n2);
    Audio_Play(b, false);
    std::vector<int16_t> before = Run(1);
    EXPECT_EQ(before.at(0), 0);  // still locked: the mixer plays the old bytes
    ASSERT_EQ(Audio_Unlock(b, p1, n1, p2, n2), AUDIO_OK);
    // The run above moved the cursor on by about 22 frames. Going back to the start makes output
    // index and frame number agree for the checks below.
    Audio_Set_Position(b, 0);
    std::vector<int16_t> out = Run(5);
    EXPECT_EQ(out.at(0), 7);
    EXPECT_EQ(out.at(9), 7);
    EXPECT_EQ(out.at(10), 0);
    EXPECT_EQ(out.at(90), 7);

    ASSERT_EQ(Audio_Lock(b, 0, 0, &p1, &n1, &p2, &n2, AUDIO_LOCK_ENTIRE), AUDIO_OK);
    EXPECT_EQ(n1, 200u);
    EXPECT_EQ(n2, 0u);
    EXPECT_EQ(p2, nullptr);
    // 150 + 100 reaches past the 200 bytes, so the unlock is refused. The lock stays held, and the
    // correct unlock after it still succeeds.
    EXPECT_EQ(Audio_Unlock(b, static_cast<uint8_t*>(p1) + 150, 100, nullptr, 0), AUDIO_INVALID);
    EXPECT_EQ(Audio_Unlock(b, p1, n1, nullptr, 0), AUDIO_OK);
    // An offset equal to the size is already outside the buffer.
    EXPECT_EQ(Audio_Lock(b, 200, 4, &p1, &n1, &p2, &n2, 0), AUDIO_INVALID);
}

TEST_F(HeadlessAudio, LostBuffersRefuseUntilRestored)
{
    // 0xC0 is well away from the 8-bit silence of 0x80, so the silent output after the restore
    // shows that the old contents are gone.
    AudioBuffer* b = Buffer(22050, 8, 1, std::vector<uint8_t>(64, 0xC0));
    Audio_Play(b, true);
    Audio_Lose_Buffers();
    uint32_t status = 0;
    EXPECT_EQ(Audio_Get_Status(b, &status), AUDIO_BUFFER_LOST);
    EXPECT_EQ(status, AUDIO_STATUS_LOST);
    EXPECT_EQ(Audio_Play(b, true), AUDIO_BUFFER_LOST);
    EXPECT_EQ(Audio_Play(Primary, true), AUDIO_BUFFER_LOST);
    void *p1, *p2;
    uint32_t n1, n2;
    EXPECT_EQ(Audio_Lock(b, 0, 4, &p1, &n1, &p2, &n2, 0), AUDIO_BUFFER_LOST);
    uint32_t play, write;
    EXPECT_EQ(Audio_Get_Position(b, &play, &write), AUDIO_BUFFER_LOST);
    // Losing the buffers does not stop the output: 5 ms still gives 110 samples, all zero.
    EXPECT_EQ(Run(5), std::vector<int16_t>(110, 0));

    // The next two restores fail and the third goes through, the pattern a caller meets when it
    // retries.
    Audio_Fail_Next(AudioCall::Restore, AUDIO_BUFFER_LOST, 2);
    EXPECT_EQ(Audio_Restore(b), AUDIO_BUFFER_LOST);
    EXPECT_EQ(Audio_Restore(b), AUDIO_BUFFER_LOST);
    EXPECT_EQ(Audio_Restore(b), AUDIO_OK);
    EXPECT_EQ(Audio_Get_Status(b, &status), AUDIO_OK);
    EXPECT_EQ(Audio_Play(b, true), AUDIO_OK);
    EXPECT_EQ(Run(5), std::vector<int16_t>(110, 0));  // the memory came back silent
}

TEST_F(HeadlessAudio, FormatsAndLevelsAreChecked)
{
    AudioFormat good = Pcm_Format(22050, 16, 1);
    EXPECT_EQ(Audio_Set_Format(Primary, good), AUDIO_OK);
    AudioFormat back{};
    EXPECT_EQ(Audio_Get_Format(Primary, &back), AUDIO_OK);
    EXPECT_EQ(back.BitsPerSample, 16);
    AudioFormat bad = good;
    // 16-bit mono needs a block align of 2; with 4 the fields contradict each other.
    bad.BlockAlign = 4;
    EXPECT_EQ(Audio_Set_Format(Primary, bad), AUDIO_BAD_FORMAT);
    bad = Pcm_Format(22050, 12, 1);
    AudioBufferDesc desc{AUDIO_CONTROL_VOLUME, 1024, &bad};
    AudioBuffer* buffer = nullptr;
    EXPECT_EQ(Audio_Create_Buffer(Device, desc, &buffer), AUDIO_BAD_FORMAT);
    // A refused creation leaves the caller's pointer null.
    EXPECT_EQ(buffer, nullptr);
    // The primary takes no lock, and there is one.
    void *p1, *p2;
    uint32_t n1, n2;
    EXPECT_EQ(Audio_Lock(Primary, 0, 4, &p1, &n1, &p2, &n2, 0), AUDIO_INVALID);
    AudioBufferDesc primary{AUDIO_PRIMARY_BUFFER, 0, nullptr};
    EXPECT_EQ(Audio_Create_Buffer(Device, primary, &buffer), AUDIO_INVALID);
    // Setting the primary format needs the priority level.
    ASSERT_EQ(Audio_Set_Cooperative_Level(Device, nullptr, 1), AUDIO_OK);
    EXPECT_EQ(Audio_Set_Format(Primary, good), AUDIO_ERROR);
    // One device at a time.
    AudioDevice* second = nullptr;
    EXPECT_EQ(Audio_Create_Device(&second), AUDIO_NO_DEVICE);
    // Injected faults hit their call only, as often as asked.
    Audio_Fail_Next(AudioCall::Play, AUDIO_ERROR, 1);
    EXPECT_EQ(Audio_Play(Primary, true), AUDIO_ERROR);
    EXPECT_EQ(Audio_Play(Primary, true), AUDIO_OK);
}

// Sets an environment variable for the scope.
struct ScopedEnv {
    std::string Name, Old;
    bool Had;
    ScopedEnv(const char* name, const char* value) : Name(name)
    {
        // getenv returns a pointer into the environment, which setenv may invalidate, so the old
        // value is copied first. Had keeps an unset variable apart from one set to an empty
        // string. A null value unsets the variable for the scope.
        const char* old = std::getenv(name);
        Had = old != nullptr;
        if (Had) Old = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (Had) {
            setenv(Name.c_str(), Old.c_str(), 1);
        } else {
            unsetenv(Name.c_str());
        }
    }
};

// SDL's dummy driver needs no sound hardware but still calls back for samples. The buffer is never
// filled, as the moving cursor is all that counts.
TEST(AudioBackend, SdlDeviceRunsTheMixerFromItsCallback)
{
    ScopedEnv backend("VANTREL_AUDIO", nullptr);
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioDevice* device = nullptr;
    ASSERT_EQ(Audio_Create_Device(&device), AUDIO_OK);
    EXPECT_STREQ(Audio_Backend_Name(device), "sdl2");
    AudioFormat format = Pcm_Format(22050, 16, 1);
    AudioBufferDesc desc{AUDIO_CONTROL_VOLUME, 32768, &format};
    AudioBuffer* b = nullptr;
    ASSERT_EQ(Audio_Create_Buffer(device, desc, &b), AUDIO_OK);
    ASSERT_EQ(Audio_Play(b, true), AUDIO_OK);
    // The device's own thread moves the cursor; no clock of ours is involved.
    uint32_t play = 0, write = 0;
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The callback runs in real time on another thread, so the test polls until the cursor moves
    // and gives up after five seconds instead of hanging.
    while (play == 0 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Audio_Get_Position(b, &play, &write);
    }
    EXPECT_GT(play, 0u);
    Audio_Release_Device(device);
}

TEST(AudioBackend, FallsBackToHeadlessWithoutADevice)
{
    ScopedEnv backend("VANTREL_AUDIO", nullptr);
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    // Capture has to begin before the device is created, because the notice is written during that
    // call.
    testing::internal::CaptureStderr();
    AudioDevice* device = nullptr;
    ASSERT_EQ(Audio_Create_Device(&device), AUDIO_OK);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(Audio_Backend_Name(device), "headless");
    EXPECT_NE(said.find("no audio device"), std::string::npos) << said;
    Audio_Release_Device(device);
}

}  // namespace
