// Dialling and answering over two scripted Hayes modems on one line: the
// game's side sets its modem up, dials or answers, and hears "CONNECT
// 14400"; a dial nobody takes ends busy (by tone and by pulse), and a
// reconnect with the carrier up dials nothing. The far side is a plain
// terminal on the other modem.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "library/timer.h"
#include "net/nullmgr.h"
#include "net/serialsetup.h"
#include "net/session.h"
#include "platform/serial.h"
#include "platform/window.h"
#include "support/hayes.h"

namespace {

// A box a failure shows is answered at once, never left on the screen.
int Answer_Box(const char*, const char*, unsigned) { return 1; }

// The other player's end of the line: a terminal on the other modem that
// dials or answers by hand.
class FarEnd {
public:
    explicit FarEnd(const std::string& path) { Fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK); }
    ~FarEnd()
    {
        Stop = true;
        if (Worker.joinable()) Worker.join();
        if (Fd >= 0) close(Fd);
    }
    // Answers the first ring, or dials once after a moment.
    void Answer_Rings() { Worker = std::thread([this] { Run(false); }); }
    void Dial_Soon() { Worker = std::thread([this] { Run(true); }); }
    std::string Heard() const { return Text; }

private:
    void Run(bool dial)
    {
        auto start = std::chrono::steady_clock::now();
        bool done = false;
        while (!Stop && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
            char buffer[256];
            ssize_t got = read(Fd, buffer, sizeof buffer);
            if (got > 0) Text.append(buffer, size_t(got));
            if (!done && !dial && Text.find("RING") != std::string::npos) {
                done = write(Fd, "ATA\r", 4) == 4;
            }
            if (!done && dial && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300)) {
                done = write(Fd, "ATDT5551234\r", 12) == 12;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    int Fd = -1;
    std::string Text;
    std::atomic<bool> Stop{false};
    std::thread Worker;
};

class ModemLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Modems.Ready());
        Timer = new SystemTimerClass(60);
        Old = platform::Set_Message_Box_Hook(Answer_Box);
        Settings.Port = 0x2F8;
        Settings.IRQ = 3;
        Settings.Baud = 14400;
        Settings.InitStringIndex = -1;
        platform::Serial_Set_Device_Path(1, Modems.End(0).c_str());
        ASSERT_TRUE(Init_Serial_Port(Settings));
        ModemConnectText[0] = '\0';
    }
    void TearDown() override
    {
        NullModemManager.Shutdown();
        platform::Serial_Set_Device_Path(1, nullptr);
        platform::Set_Message_Box_Hook(Old);
        delete Timer;
    }

    hayes::ModemPair Modems;
    SystemTimerClass* Timer = nullptr;
    platform::MessageBoxHook Old = nullptr;
    SerialSettingsRecord Settings;
};

TEST_F(ModemLine, ADialTheOtherSideAnswersConnects)
{
    FarEnd other(Modems.End(1));
    other.Answer_Rings();
    std::snprintf(DialString, sizeof DialString, "70#,5551234");
    EXPECT_TRUE(Dial_Modem(Settings, false));
    EXPECT_STREQ(ModemConnectText, "CONNECT 14400");
    EXPECT_TRUE(Modems.Connected());
    // The modem was set up before it dialled, and dialled by tone.
    const std::vector<std::string> sent = Modems.Commands(0);
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent.front(), "AT");
    EXPECT_EQ(sent.back(), "ATDT70#,5551234");
    EXPECT_NE(std::find(sent.begin(), sent.end(), "ATS0=0"), sent.end()) << "it does not answer by itself";

    // Connected, the bytes go through to the other side.
    NullModemManager.Port()->Write("frame", 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_NE(other.Heard().find("frame"), std::string::npos);

    // A reconnect while the carrier is still there dials nothing: the
    // modem, online, does not answer the check.
    const size_t commands = Modems.Commands(0).size();
    platform::Serial_Inject_Modem_Status(0x80);
    EXPECT_TRUE(Dial_Modem(Settings, true));
    platform::Serial_Inject_Modem_Status(-1);
    EXPECT_EQ(Modems.Commands(0).size(), commands);
}

TEST_F(ModemLine, AnAnsweredCallConnectsAndADialNobodyTakesEndsBusy)
{
    {
        FarEnd other(Modems.End(1));
        other.Dial_Soon();
        EXPECT_TRUE(Answer_Modem(Settings, false));
        EXPECT_STREQ(ModemConnectText, "CONNECT 14400");
            const std::vector<std::string> sent = Modems.Commands(0);
        EXPECT_EQ(sent.back(), "ATA");
    }
    Modems.Hang_Up();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    Modems.Set_Unanswered_Reply("BUSY", 1);
    ModemConnectText[0] = '\0';
    std::snprintf(DialString, sizeof DialString, "5550000");
    EXPECT_FALSE(Dial_Modem(Settings, false));
    EXPECT_EQ(Modems.Commands(0).back(), "ATDT5550000");
    EXPECT_EQ(ModemConnectText[0], '\0');
    // Pulse dialling, and the busy line's own result.
    EXPECT_EQ(NullModemManager.Modem_Dial("5550001", 1, false), 2);
    EXPECT_EQ(Modems.Commands(0).back(), "ATDP5550001");
}

}  // namespace
