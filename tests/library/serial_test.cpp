// The serial port against a pseudo-terminal, with a scripted modem on the
// far side answering the AT commands. The modem runs inside the port's
// abort callback, which also moves the manual clock on, so the dialogue is
// single-threaded and deterministic.
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "library/ddraw.h"
#include "library/serial.h"
#include "library/timer.h"
#include "platform/debug.h"
#include "platform/registry.h"
#include "platform/serial.h"
#include "platform/timer.h"
#include "support/testsupport.h"

namespace {

// Owns the master end of a terminal pair. The slave end is closed at once and only its path is
// kept, because the serial port under test opens that end by name like a real device.
struct PseudoTerminal {
    PseudoTerminal()
    {
        char name[256] = {};
        int slave = -1;
        // If openpty fails, Master stays -1 and Path stays empty, which SetUp of the fixture turns
        // into a test failure. The master is made non-blocking, since Receive relies on read
        // returning at once when nothing is waiting.
        if (openpty(&Master, &slave, name, nullptr, nullptr) == 0) {
            Path = name;
            ::close(slave);
            ::fcntl(Master, F_SETFL, ::fcntl(Master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~PseudoTerminal()
    {
        if (Master >= 0) ::close(Master);
    }
    // The whole text must go out in one write. A short write fails the test, but the assertion
    // returns from this method only, so the caller carries on.
    void Send(const std::string& text) const
    {
        ASSERT_EQ(::write(Master, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Drains what has arrived so far without waiting. A read that gives nothing or an error ends
    // the loop, so an empty string means only that there is nothing at the moment.
    std::string Receive() const
    {
        std::string text;
        char chunk[512];
        for (;;) {
            ssize_t got = ::read(Master, chunk, sizeof(chunk));
            if (got <= 0) break;
            text.append(chunk, static_cast<size_t>(got));
        }
        return text;
    }
    int Master = -1;
    std::string Path;
};

// A modem that echoes what it is sent and answers each command line.
struct ScriptedModem {
    // Not owned. It has to be set before the first call of Service, which SetUp does.
    const PseudoTerminal* Line = nullptr;
    std::map<std::string, std::string> Replies;  // command -> reply text
    std::vector<std::string> Commands;           // lines received
    // The command line received so far. It is kept between calls of Service, because a command may
    // arrive in several pieces and counts only once its carriage return is there.
    std::string Partial;
    bool Echo = true;
    // Switched on by ATV0 and never switched off again, so it lasts until the fixture of that test
    // is gone.
    bool Numeric = false;
    bool Silent = false;

    // Takes the waiting input byte by byte: echo first, then collect, and answer at the carriage
    // return. The port therefore sees its own command come back before the reply and has to tell
    // the two apart.
    void Service()
    {
        std::string input = Line->Receive();
        for (char c : input) {
            // A silent modem still empties the line, but it echoes nothing, records nothing and
            // answers nothing.
            if (Silent) continue;
            if (Echo) Line->Send(std::string(1, c));
            if (c != '\r') {
                Partial += c;
                continue;
            }
            std::string command = Partial;
            Partial.clear();
            // A lone carriage return is echoed but gets no reply and is not recorded, so Commands
            // lists real commands only.
            if (command.empty()) continue;
            Commands.push_back(command);
            std::string reply = "ERROR";
            // This comes before the reply is formatted, so ATV0 itself is already answered with
            // "0" and a carriage return instead of "OK" between line ends.
            if (command == "ATV0") Numeric = true;
            // Scripted replies win over the built-in ones, and a command known to neither gets
            // ERROR. ATDT5551234 begins with ATD, so without a script it is answered with CONNECT
            // 9600.
            if (auto found = Replies.find(command); found != Replies.end()) reply = found->second;
            else if (command.rfind("ATD", 0) == 0) reply = "CONNECT 9600";
            else if (command == "AT" || command == "ATV0" || command == "ATZ") reply = "OK";
            // Only OK has a numeric form here. Other replies keep their text in numeric mode and
            // just lose the line ends around them, apart from the closing carriage return.
            if (Numeric && reply == "OK") reply = "0";
            Line->Send(Numeric ? reply + "\r" : "\r\n" + reply + "\r\n");
        }
    }
};

// The abort callback receives nothing but the port, so it finds the modem through this pointer. It
// is valid from SetUp to TearDown, as the modem itself belongs to the fixture.
ScriptedModem* TheModem = nullptr;
// What the abort callback returns. Zero lets a wait go on, and another value ends it and becomes
// its result, as the test with -16 shows.
int AbortValue = 0;

// Each call lets the modem answer and then moves the clock on by one millisecond. Without that
// step a wait for a reply that never comes would not reach its timeout, as nothing else advances
// the manual clock.
int Serve_Modem(SerialPortClass*)
{
    if (TheModem != nullptr) TheModem->Service();
    platform::Manual_Clock_Advance(1);
    return AbortValue;
}

std::string Echoed;
void Collect_Echo(char c)
{
    Echoed += c;
}

class SerialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(Line.Master, 0);
        // Port 0 now leads to the pseudo-terminal. The device path and the injected modem status
        // are kept by the platform layer, not by the fixture, so TearDown resets both before the
        // next test.
        platform::Serial_Set_Device_Path(0, Line.Path.c_str());
        Modem.Line = &Line;
        TheModem = &Modem;
        AbortValue = 0;
        Echoed.clear();
    }
    void TearDown() override
    {
        TheModem = nullptr;
        platform::Serial_Set_Device_Path(0, nullptr);
        platform::Serial_Inject_Modem_Status(-1);
    }
    // The settings are read through the master end, which on Linux reports those of the slave, so
    // this shows what the port has configured.
    termios Line_Settings() const
    {
        termios tio{};
        ::tcgetattr(Line.Master, &tio);
        return tio;
    }

    PseudoTerminal Line;
    ScriptedModem Modem;
};

// The dialogue needs the system timer for its countdowns; the manual clock
// keeps it deterministic.
class ModemTest : public SerialTest {
protected:
    // The manual clock is switched on before the timer is created, so the timer never runs on real
    // time. The callback is installed once the port is open.
    void SetUp() override
    {
        SerialTest::SetUp();
        platform::Manual_Clock_Enable(true);
        Timer = new SystemTimerClass(60);
        ASSERT_NE(Port.Open_Port(0, 9600, 0, 8, 1), platform::NO_SERIAL);
        Port.Set_Abort_Callback(Serve_Modem);
    }
    // Undoes SetUp in reverse: the port closes while timer, clock and modem are all still in
    // place, and the base class clears the modem pointer last.
    void TearDown() override
    {
        Port.Close_Port();
        delete Timer;
        platform::Manual_Clock_Enable(false);
        SerialTest::TearDown();
    }
    SystemTimerClass* Timer = nullptr;
    SerialPortClass Port;
};

TEST_F(SerialTest, OpenConfiguresTheLineAndTwoStopBitsMeanTwo)
{
    SerialPortClass port;
    ASSERT_NE(port.Open_Port(0, 19200, 0, 8, 2), platform::NO_SERIAL);
    termios tio = Line_Settings();
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_NE(tio.c_cflag & CSTOPB, 0u);
    // Flow control is done by the hardware lines. The XON and XOFF characters must stay off, or
    // data bytes of those values would be swallowed as control signals.
    EXPECT_NE(tio.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_EQ(tio.c_iflag & INPCK, 0u);

    // The same object is opened again without closing it first, and the new settings must replace
    // the old: one stop bit clears CSTOPB, and parity 1 turns input parity checking on.
    ASSERT_NE(port.Open_Port(0, 9600, 1, 7, 1), platform::NO_SERIAL);
    tio = Line_Settings();
    EXPECT_EQ(tio.c_cflag & CSTOPB, 0u);
    // (A pseudo-terminal always reports 8 data bits.)
    EXPECT_NE(tio.c_iflag & INPCK, 0u);
    EXPECT_TRUE(platform::Serial_DTR(port.Port_Handle()));
}

TEST_F(SerialTest, PortsThatCannotOpenGiveNoHandle)
{
    SerialPortClass port;
    // Port numbers on both sides of the range and a count of three stop bits are refused before a
    // device matters; the path that does not exist fails at the device itself.
    EXPECT_EQ(port.Open_Port(8, 9600, 0, 8, 1), platform::NO_SERIAL);
    EXPECT_EQ(port.Open_Port(-1, 9600, 0, 8, 1), platform::NO_SERIAL);
    EXPECT_EQ(port.Open_Port(0, 9600, 0, 8, 3), platform::NO_SERIAL);
    platform::Serial_Set_Device_Path(1, "/nonexistent/tty");
    EXPECT_EQ(port.Open_Port(1, 9600, 0, 8, 1), platform::NO_SERIAL);
    // A null path brings the default name back. Index 5 gives USB adapter 1, so the numbering
    // there is shifted by four.
    platform::Serial_Set_Device_Path(1, nullptr);
    EXPECT_EQ(platform::Serial_Device_Path(1), "/dev/ttyS1");
    EXPECT_EQ(platform::Serial_Device_Path(5), "/dev/ttyUSB1");
    char buffer[8];
    EXPECT_EQ(port.Read(buffer, 8), 0);
}

TEST_F(SerialTest, ReadTakesOnlyWithNewArrivalsAndEchoesAllButCarriageReturn)
{
    SerialPortClass port;
    ASSERT_NE(port.Open_Port(0, 9600, 0, 8, 1), platform::NO_SERIAL);
    port.Set_Echo_Callback(Collect_Echo);
    // Eleven bytes arrive and the first Read takes four of them, though all eleven have moved from
    // the line into the ring.
    Line.Send("HELLO\rWORLD");
    char buffer[64] = {};
    EXPECT_EQ(port.Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "HELL");
    // Nothing new arrived: the seven bytes left stay in the ring.
    EXPECT_EQ(port.Read(buffer, 64), 0);
    EXPECT_EQ(port.Ring_Count(), 7);
    Line.Send("!");
    EXPECT_EQ(port.Read(buffer, 64), 8);
    EXPECT_EQ(std::string(buffer, 8), "O\rWORLD!");
    // Twelve bytes came in and eleven are echoed, each once, although they were read in two
    // portions; only the carriage return is left out.
    EXPECT_EQ(Echoed, "HELLOWORLD!");
}

TEST_F(SerialTest, TheReceiveRingNeverOverwritesUnreadBytes)
{
    SerialPortClass port;
    ASSERT_NE(port.Open_Port(0, 9600, 0, 8, 1), platform::NO_SERIAL);
    std::string sent;
    // The pattern repeats every 23 bytes, which divides no power of two, so a block lost or
    // overwritten at such a size would shift the letters and show up in the comparison.
    for (int i = 0; i < 3000; ++i) sent += static_cast<char>('A' + i % 23);
    Line.Send(sent);
    char first[10];
    EXPECT_EQ(port.Read(first, 10), 10);
    EXPECT_LE(port.Ring_Count(), SerialPortClass::RING_SIZE - 1);
    // Bytes left in the ring are taken with the next arrival: a newline
    // after every empty read brings them out.
    std::string received(first, 10);
    char chunk[100];
    // The limit on rounds keeps a port that loses bytes from looping here for ever.
    for (int round = 0; round < 1000 && received.size() < sent.size(); ++round) {
        int got = port.Read(chunk, 100);
        if (got == 0) Line.Send("\n");
        received.append(chunk, static_cast<size_t>(got));
    }
    std::string data;
    for (char c : received) {
        // The letters sent run from A to W, so dropping newlines removes just the ones added to
        // wake the reader.
        if (c != '\n') data += c;
    }
    EXPECT_EQ(data.substr(0, sent.size()), sent);
}

TEST_F(SerialTest, APendingWriteKeepsItsOwnCopyOfTheData)
{
    SerialPortClass port;
    ASSERT_NE(port.Open_Port(0, 9600, 0, 8, 1), platform::NO_SERIAL);
    // More than the terminal takes at once, so the write stays pending.
    std::vector<char> data(256 * 1024);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
    const std::vector<char> original = data;
    port.Write(data.data(), static_cast<int>(data.size()));
    // The caller's buffer is overwritten while the write is still pending. Had the port kept only
    // a pointer, the reader would receive X bytes.
    std::fill(data.begin(), data.end(), 'X');

    std::atomic<bool> done{false};
    std::string received;
    // The far end must be drained on a second thread, because the next Write blocks this one until
    // the terminal has taken the first. The main thread looks at received only after the join.
    std::thread reader([&] {
        // The last bytes may still be on their way through the terminal when
        // the write returns: after that, wait a bounded time for them.
        std::chrono::steady_clock::time_point give_up{};
        while (received.size() < original.size() + 3) {
            std::string piece = Line.Receive();
            if (piece.empty()) {
                if (done.load()) {
                    auto now = std::chrono::steady_clock::now();
                    // A default time point means that no deadline is set yet. The five seconds
                    // start at the first empty read after done.
                    if (give_up == std::chrono::steady_clock::time_point{}) give_up = now + std::chrono::seconds(5);
                    if (now > give_up) break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            received += piece;
        }
    });
    port.Write("END", 3);  // waits for the first write to go out
    // "END" itself may stay pending while the terminal is full: the next
    // write (here of nothing) waits for it.
    port.Write("", 0);
    done.store(true);
    reader.join();
    // The size has to be asserted first, since the comparison below reads as many bytes from
    // received as original holds.
    ASSERT_EQ(received.size(), original.size() + 3);
    EXPECT_TRUE(std::equal(original.begin(), original.end(), received.begin()));
    EXPECT_EQ(received.substr(original.size()), "END");
}

TEST_F(SerialTest, ModemStatusAndDtr)
{
    SerialPortClass port;
    ASSERT_NE(port.Open_Port(0, 9600, 0, 8, 1), platform::NO_SERIAL);
    EXPECT_EQ(port.Get_Modem_Status(), 0);  // a pseudo-terminal has no lines
    // The low four bits are injected as noise and must be masked out, which leaves 0x90 for CTS
    // and carrier together.
    platform::Serial_Inject_Modem_Status(platform::SERIAL_CTS | platform::SERIAL_CARRIER | 0x0F);
    EXPECT_EQ(port.Get_Modem_Status(), 0x90);
    port.Set_DTR(0);
    EXPECT_FALSE(platform::Serial_DTR(port.Port_Handle()));
    port.Set_DTR(1);
    EXPECT_TRUE(platform::Serial_DTR(port.Port_Handle()));
}

TEST_F(ModemTest, CommandsGetTheirResultCodes)
{
    Modem.Replies["ATI3"] = "123";
    char reply[80] = {};
    EXPECT_EQ(Port.Send_Command("AT", '\r', reply, 80, 1000, 1), 1);
    // ATX9 has no scripted reply, so the modem says ERROR, which gives 3. OK as a word gives 1,
    // and the numeric "0" after ATV0 gives 2.
    EXPECT_EQ(Port.Send_Command("ATX9", '\r', reply, 80, 1000, 1), 3);
    EXPECT_EQ(Port.Send_Command("ATI3", '\r', reply, 80, 1000, 1), 1);
    EXPECT_STREQ(reply, "123");
    EXPECT_EQ(Port.Send_Command("ATV0", '\r', reply, 80, 1000, 1), 2);
    EXPECT_EQ(Port.Send_Command("ATZ", '\r', reply, 80, 1000, 1), 2);
    std::vector<std::string> expected = {"AT", "ATX9", "ATI3", "ATV0", "ATZ"};
    EXPECT_EQ(Modem.Commands, expected);
}

TEST_F(ModemTest, AnOtherReplyIsCopiedAndRetriedWithACarriageReturn)
{
    Modem.Replies["ATI"] = "SCRIPTED MODEM 1.0";
    char reply[8] = {};
    int result = Port.Send_Command("ATI", '\r', reply, sizeof(reply), 1000, 2);
    EXPECT_GT(result, 0);  // the reply came in time, it just was no result code
    // Eight bytes hold seven characters and the terminator, so the longer reply is cut and still
    // ends properly.
    EXPECT_STREQ(reply, "SCRIPTE");
    std::vector<std::string> expected = {"ATI", "ATI"};
    EXPECT_EQ(Modem.Commands, expected);  // the lone carriage returns carry no command
}

TEST_F(ModemTest, DialReplyComesWithoutTheEchoOrLineEnds)
{
    Port.Dial("5551234");
    char reply[80] = {};
    // Dial only sends the command; the reply is waited for separately. The echoed command and the
    // line ends around the reply must both have been stripped.
    EXPECT_GT(Port.Get_Reply(5000, reply, 80), 0);
    EXPECT_STREQ(reply, "CONNECT 9600");
    Port.Set_Pulse_Dial(1);
    Port.Dial("0");
    EXPECT_GT(Port.Get_Reply(5000, reply, 80), 0);
    std::vector<std::string> expected = {"ATDT5551234", "ATDP0"};
    EXPECT_EQ(Modem.Commands, expected);
}

TEST_F(ModemTest, WaitsEndOnSilenceAbortAndRestoredSurfaces)
{
    Modem.Silent = true;
    char reply[80] = {};
    uint32_t before = platform::Clock_Milliseconds();
    EXPECT_EQ(Port.Send_Command("AT", '\r', reply, 80, 500, 1), 0);
    // The wait is counted in timer ticks and may end slightly early on the millisecond clock,
    // hence 480 and not 500.
    EXPECT_GE(platform::Clock_Milliseconds() - before, 480u);

    AbortValue = -16;
    EXPECT_EQ(Port.Get_Reply(5000, reply, 80), -16);
    AbortValue = 0;

    // This is a global flag that ends a wait with 0, so it is put back to zero before other tests
    // wait for replies.
    TheSurfaceList.SurfacesRestored = 1;
    EXPECT_EQ(Port.Get_Reply(5000, reply, 80), 0);
    TheSurfaceList.SurfacesRestored = 0;
}

TEST_F(ModemTest, CommandsAndRepliesGoToTheDebugLog)
{
    // The sink is a plain function, so its lambda cannot capture a local variable and writes to a
    // static one. Being static, it is cleared in case the test runs repeatedly.
    static std::string log;
    log.clear();
    platform::DebugSink old = platform::Set_Debug_Sink([](const char* text) { log += text; });
    char reply[80];
    Port.Send_Command("AT", '\r', reply, 80, 1000, 1);
    platform::Set_Debug_Sink(old);
    // The command appears once even though the modem echoes it, and the line feeds around the
    // reply are gone.
    EXPECT_EQ(log, "AT\rOK\r");
}

TEST(ModemName, ComesFromTheRegistryFile)
{
    testsupport::TempDir dir;
    platform::Registry_Set_Directory(dir.Path().c_str());
    char name[64] = "unchanged";
    EXPECT_EQ(Get_Modem_Name(name, sizeof(name)), 0);
    {
        std::ofstream file(platform::Registry_File());
        // A port entry with its own FriendlyName comes first, so taking the first name in the file
        // would give the wrong answer. The spaces around the second equals sign must be trimmed.
        file << "[HKEY_LOCAL_MACHINE\\ENUM\\root\\Ports\\0000]\nFriendlyName=Port\n"
                "[HKEY_LOCAL_MACHINE\\ENUM\\root\\modem\\0000]\nFriendlyName = Scripted Modem 28800\n";
    }
    EXPECT_EQ(Get_Modem_Name(name, sizeof(name)), 1);
    EXPECT_STREQ(name, "Scripted Modem 28800");
    char shorter[9];
    EXPECT_EQ(Get_Modem_Name(shorter, sizeof(shorter)), 1);
    EXPECT_STREQ(shorter, "Scripted");

    platform::RegistryKey root = Open_Registry_Subkey(platform::REGISTRY_LOCAL_MACHINE, "enum", false);
    ASSERT_NE(root, 0u);
    platform::RegistryKey missing = Open_Registry_Subkey(root, "Nothing", true);
    EXPECT_EQ(missing, 0u);
    platform::Registry_Set_Directory(nullptr);
}

TEST(Registry, ValuesAreWrittenAndReadBack)
{
    testsupport::TempDir dir;
    platform::Registry_Set_Directory(dir.Path().c_str());
    platform::RegistryKey key = platform::Registry_Create_Key(platform::REGISTRY_CURRENT_USER, "Software\\Vantrel");
    ASSERT_NE(key, 0u);
    EXPECT_TRUE(platform::Registry_Set_Value(key, "Path", "/games/vantrel"));
    // Value names ignore case, so this replaces the value just written instead of adding a second
    // one, and the query for "PATH" below finds "/other".
    EXPECT_TRUE(platform::Registry_Set_Value(key, "path", "/other"));
    platform::Registry_Close_Key(key);
    platform::RegistryKey software = platform::Registry_Open_Key(platform::REGISTRY_CURRENT_USER, "software");
    int subkeys = 0;
    int longest = 0;
    ASSERT_TRUE(platform::Registry_Query_Key(software, subkeys, longest));
    EXPECT_EQ(subkeys, 1);
    // The length of the longest subkey name, seven letters, without a terminator.
    EXPECT_EQ(longest, 7);
    platform::RegistryKey vantrel = platform::Registry_Open_Key(software, "VANTREL");
    std::string value;
    EXPECT_TRUE(platform::Registry_Query_Value(vantrel, "PATH", value));
    EXPECT_EQ(value, "/other");
    EXPECT_FALSE(platform::Registry_Query_Value(vantrel, "Missing", value));
    platform::Registry_Close_Key(vantrel);
    platform::Registry_Close_Key(software);
    platform::Registry_Set_Directory(nullptr);
}

}  // namespace
