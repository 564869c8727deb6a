/*
 * Received bytes go from the driver through ReadBuffer into Ring and leave it through Read, while
 * outgoing bytes are copied into WriteData and pushed out until they are gone or given up. Nothing
 * runs in the background: input moves only when Read calls Fetch_Input, and a half-sent write
 * moves on only in Wait_For_Write, which Write runs first. The modem calls sit on top: Dial and
 * Send_Command write a line, and Get_Reply polls Read until a carriage return shows up. The
 * registry functions at the end stand apart and walk down the keys by name.
 */
#include "library/serial.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "library/ddraw.h"
#include "library/hooks.h"
#include "library/memory.h"
#include "library/timer.h"
#include "platform/timer.h"

namespace {

// How long a write is waited for before it is given up.
constexpr int WRITE_WAIT_TICKS = 300;
// Holds the terminator too, so a command or an answer has at most 79 characters.
constexpr int REPLY_SIZE = 80;

// Copies text into a buffer of size bytes, always terminated.
void Copy_Text(char* destination, int size, const char* text)
{
    // Send_Command and Get_Modem_Name hand their caller's buffer straight on, so a null or empty
    // one has to be turned away here.
    if (destination == nullptr || size <= 0) return;
    std::snprintf(destination, static_cast<size_t>(size), "%s", text);
}

bool Is_Line_End(char c)
{
    return c == '\r' || c == '\n';
}

}  // namespace

SerialPortClass::SerialPortClass()
{
    // The ring lives as long as the object, across opens and closes. If the allocation gives null,
    // Fetch_Input takes no input.
    Ring = static_cast<uint8_t*>(Alloc_Memory(RING_SIZE, MEM_CLEAR));
}

SerialPortClass::~SerialPortClass()
{
    Close_Port();
    Free_Memory(Ring);
}

platform::SerialHandle SerialPortClass::Open_Port(int port, int baud, int parity, int word_length, int stop_bits)
{
    // Comes before the range check, so a call with a bad port number also leaves the earlier port
    // closed.
    Close_Port();
    if (port < 0 || port >= platform::SERIAL_PORTS) return platform::NO_SERIAL;
    std::string path = platform::Serial_Device_Path(port);
    // Only the lowest bit of parity counts: 2 passes false, 3 passes true.
    platform::SerialSettings settings{baud, (parity & 1) != 0, word_length, stop_bits};
    Port = platform::Serial_Open(path.c_str(), settings);
    ReadPending = false;
    WritePending = false;
    WriteData.clear();
    WriteDone = 0;
    // Equal indexes mean an empty ring, so bytes of an earlier connection are not read as new
    // ones. The error counters are left alone and go on counting across opens.
    RingTake = 0;
    RingPut = 0;
    return Port;
}

void SerialPortClass::Close_Port()
{
    // A write still under way is dropped, not waited for. Setting Port to NO_SERIAL afterwards
    // makes a second call harmless.
    if (Port != platform::NO_SERIAL) platform::Serial_Close(Port);
    Port = platform::NO_SERIAL;
    ReadPending = false;
    WritePending = false;
    WriteData.clear();
    WriteDone = 0;
}

int SerialPortClass::Get_Modem_Status()
{
    return static_cast<int>(platform::Serial_Modem_Status(Port) & 0xF0);
}

void SerialPortClass::Set_DTR(int flag)
{
    platform::Serial_Set_DTR(Port, flag != 0);
}

// Does not look for room: count must not exceed Ring_Room(), or RingPut would pass RingTake and
// unread bytes would be lost. Index 2047 is followed by 0.
void SerialPortClass::Append(const uint8_t* bytes, int count)
{
    for (int i = 0; i < count; ++i) {
        Ring[RingPut] = bytes[i];
        RingPut = (RingPut + 1) % RING_SIZE;
    }
}

// Returns how many bytes went into the ring. ReadPending records that the driver had run dry; the
// next call then tries a single byte first and, if none comes, returns without asking for the line
// state.
int SerialPortClass::Fetch_Input()
{
    if (Port == platform::NO_SERIAL || Ring == nullptr) return 0;
    int appended = 0;
    // Bytes are only taken from the driver while the ring has room for them;
    // the rest waits there (under flow control) rather than overwriting
    // bytes not read yet.
    if (ReadPending) {
        if (Ring_Room() == 0) return 0;
        int got = platform::Serial_Read(Port, ReadBuffer, 1);
        if (got <= 0) return 0;
        Append(ReadBuffer, got);
        appended += got;
        ReadPending = false;
    }
    platform::SerialLineState line{};
    if (platform::Serial_Line_State(Port, line)) {
        InputQueue = line.InputQueue;
        OutputQueue = line.OutputQueue;
        if (line.Errors & platform::SERIAL_ERROR_FRAME) ++FramingErrors;
        if (line.Errors & platform::SERIAL_ERROR_IO) ++IOErrors;
        if (line.Errors & platform::SERIAL_ERROR_OVERRUN) ++Overruns;
        if (line.Errors & platform::SERIAL_ERROR_INPUT_OVERFLOW) ++InputOverflows;
        if (line.Errors & platform::SERIAL_ERROR_PARITY) ++ParityErrors;
        if (line.Errors & platform::SERIAL_ERROR_OUTPUT_FULL) ++OutputFullErrors;
    }
    // The first read asks for what the driver reports, between 1 and READ_SIZE, and the later ones
    // for a byte at a time until it runs dry. With 5 bytes waiting and 3 free slots, want falls to
    // 3.
    int want = InputQueue < 1 ? 1 : (InputQueue > READ_SIZE ? READ_SIZE : InputQueue);
    for (;;) {
        int room = Ring_Room();
        // A full ring does not set ReadPending, so the next call asks for the line state again.
        if (room == 0) break;
        if (want > room) want = room;
        int got = platform::Serial_Read(Port, ReadBuffer, want);
        if (got <= 0) {
            if (got < 0) ++IOErrors;
            ReadPending = true;
            break;
        }
        Append(ReadBuffer, got);
        appended += got;
        want = 1;
    }
    return appended;
}

int SerialPortClass::Read(void* buffer, int size)
{
    // A full ring goes on even without new bytes: Fetch_Input can add nothing until some are taken
    // out, so returning 0 here would stop input for good.
    if (Fetch_Input() == 0 && Ring_Room() != 0) return 0;
    if (buffer == nullptr || size <= 0) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    int count = Ring_Count();
    if (count > size) count = size;
    for (int i = 0; i < count; ++i) {
        uint8_t byte = Ring[RingTake];
        RingTake = (RingTake + 1) % RING_SIZE;
        out[i] = byte;
        // The callback gets no carriage returns, though the buffer does. Bytes that Send_Command
        // throws away are echoed as well.
        if (Echo != nullptr && byte != '\r') Echo(static_cast<char>(byte));
    }
    return count;
}

bool SerialPortClass::Push_Write()
{
    while (WriteDone < WriteData.size()) {
        int put = platform::Serial_Write(Port, WriteData.data() + WriteDone,
                                         static_cast<int>(WriteData.size() - WriteDone));
        // An error gives up the rest by marking it as sent, so the result is true and
        // Wait_For_Write does not wait on a failing port.
        if (put < 0) {
            ++IOErrors;
            WriteDone = WriteData.size();
            break;
        }
        // The driver took nothing; WriteDone stays, and the next call resumes at that byte.
        if (put == 0) return false;
        WriteDone += static_cast<size_t>(put);
    }
    return true;
}

void SerialPortClass::Wait_For_Write()
{
    if (WritePending) {
        TickCountdownClass countdown(TICK_SYSTEM, WRITE_WAIT_TICKS, true);
        // Without a system timer the ticks never come: the clock bounds the
        // wait to the same length.
        uint32_t started = platform::Clock_Milliseconds();
        while (!Push_Write()) {
            if (countdown.Remaining() == 0) break;
            // The limit is 300 * 1000 / 60 = 5000 milliseconds. The unsigned difference stays
            // right when the clock wraps.
            if (!TimerSystemOn && platform::Clock_Milliseconds() - started >= WRITE_WAIT_TICKS * 1000u / 60u) break;
            platform::Sleep_Milliseconds(1);
        }
        if (WriteDone < WriteData.size()) ++OutputFullErrors;
    }
    WritePending = false;
    WriteData.clear();
    WriteDone = 0;
}

void SerialPortClass::Write(const void* buffer, int size)
{
    // Must come before WriteData is replaced, or the unsent end of the earlier write would be
    // lost. Even an empty write waits here.
    Wait_For_Write();
    if (Port == platform::NO_SERIAL || buffer == nullptr || size <= 0) return;
    auto* bytes = static_cast<const uint8_t*>(buffer);
    WriteData.assign(bytes, bytes + size);
    WriteDone = 0;
    WritePending = !Push_Write();
    if (!WritePending) {
        WriteData.clear();
        WriteDone = 0;
    }
}

int SerialPortClass::Get_Reply(int timeout, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0) return 0;
    std::memset(buffer, 0, static_cast<size_t>(size));
    // One byte stays for the terminator, so the text can be searched.
    const int capacity = size - 1;
    int collected = 0;
    TickCountdownClass countdown;
    for (;;) {
        // A timeout of 1600 sets the countdown to 100. It starts afresh after each dropped echo or
        // blank line, so the call can last longer than one timeout.
        countdown.Set(timeout / 16);
        while (countdown.Remaining() > 0 && collected < capacity &&
               std::memchr(buffer, '\r', static_cast<size_t>(collected)) == nullptr) {
            if (Abort != nullptr) {
                int result = Abort(this);
                if (result != 0) return result;
            }
            if (TheSurfaceList.SurfacesRestored) return 0;
            collected += Read(buffer + collected, capacity - collected);
        }
        // Drops the modem's echo of the command and the line ends before
        // the reply, then collects again.
        int drop = 0;
        // Text before the echo goes first, then the echo through its carriage return.
        // "ATZ\r\r\nOK\r" drops 4 bytes, then the two line ends after them, and "OK\r" is left for
        // the next pass, which drops nothing and ends.
        if (char* at = std::strstr(buffer, "AT"); at != nullptr) {
            drop = static_cast<int>(at - buffer);
            if (drop == 0) {
                if (char* end = static_cast<char*>(std::memchr(buffer, '\r', static_cast<size_t>(collected)))) {
                    drop = static_cast<int>(end - buffer) + 1;
                }
            }
        } else if (collected > 0 && Is_Line_End(buffer[0])) {
            char* end = static_cast<char*>(std::memchr(buffer, '\r', static_cast<size_t>(collected)));
            if (end == nullptr) end = static_cast<char*>(std::memchr(buffer, '\n', static_cast<size_t>(collected)));
            drop = static_cast<int>(end - buffer) + 1;
        }
        if (drop == 0) break;
        while (drop < collected && Is_Line_End(buffer[drop])) ++drop;
        std::memmove(buffer, buffer + drop, static_cast<size_t>(collected - drop));
        collected -= drop;
        // Read adds no terminator, so without these zeros old text would follow the new bytes and
        // the search for the echo would run into it.
        std::memset(buffer + collected, 0, static_cast<size_t>(size - collected));
    }
    if (char* end = static_cast<char*>(std::memchr(buffer, '\r', static_cast<size_t>(collected)))) *end = '\0';
    return countdown.Remaining();
}

void SerialPortClass::Dial(const char* number)
{
    char command[88];
    // The cut at 82 characters keeps room for the carriage return: 3 + 1 + 82 + 1 and the
    // terminator make 88.
    std::snprintf(command, sizeof(command), "ATD%s%.82s\r", PulseDial ? "P" : "T", number != nullptr ? number : "");
    Write(command, static_cast<int>(std::strlen(command)));
    Wait_For_Write();
}

int SerialPortClass::Send_Command(const char* command, int end_character, char* reply, int reply_size, int timeout,
                                  int tries)
{
    char text[REPLY_SIZE];
    std::snprintf(text, sizeof(text), "%.78s%c", command != nullptr ? command : "", static_cast<char>(end_character));
    char discard[REPLY_SIZE];
    // Two reads 20 ticks apart throw away old input, so that a late line is not taken for the
    // answer to this command.
    Read(discard, REPLY_SIZE);
    Delay_Ticks(20);
    Read(discard, REPLY_SIZE);

    int copy_size = reply_size < REPLY_SIZE ? reply_size : REPLY_SIZE;
    int result = 0;
    for (int attempt = 0; attempt < tries; ++attempt) {
        Library_Hooks().DebugLog(text);
        Write(text, static_cast<int>(std::strlen(text)));
        Wait_For_Write();
        char answer[REPLY_SIZE];
        result = Get_Reply(timeout, answer, REPLY_SIZE);
        Library_Hooks().DebugLog((std::string(answer) + "\r").c_str());
        // "0" must be the whole answer, while "OK" and "ERROR" may stand anywhere in it. These
        // returns come before the copy, so reply is not filled by them.
        if (std::strcmp(answer, "0") == 0) return 2;
        if (std::strstr(answer, "OK") != nullptr) return 1;
        if (std::strstr(answer, "ERROR") != nullptr) return 3;
        Copy_Text(reply, copy_size, answer);
        // Three digits, such as "017", count as success, and the caller finds them in reply.
        if (std::strlen(answer) == 3 && std::isdigit(static_cast<unsigned char>(answer[0])) &&
            std::isdigit(static_cast<unsigned char>(answer[1])) && std::isdigit(static_cast<unsigned char>(answer[2]))) {
            return 1;
        }
        Delay_Ticks(20);
        Write("\r", 1);
        Wait_For_Write();
        Delay_Ticks(20);
    }
    return result;
}

// Goes through the subkeys by index because the match ignores case; the first match is opened
// under its own spelling. The parent is closed last, since the search still needs it.
platform::RegistryKey Open_Registry_Subkey(platform::RegistryKey key, const char* name, bool close_parent)
{
    platform::RegistryKey found = 0;
    int subkeys = 0;
    int longest = 0;
    if (name != nullptr && platform::Registry_Query_Key(key, subkeys, longest)) {
        std::string subkey;
        for (int index = 0; index < subkeys && found == 0; ++index) {
            if (!platform::Registry_Enum_Key(key, index, subkey)) break;
            if (strcasecmp(subkey.c_str(), name) == 0) found = platform::Registry_Open_Key(key, subkey.c_str());
        }
    }
    if (close_parent) platform::Registry_Close_Key(key);
    return found;
}

int Get_Modem_Name(char* buffer, int size)
{
    platform::RegistryKey key = platform::REGISTRY_LOCAL_MACHINE;
    // Each step closes the key it came from, so when a level is missing nothing is left open, and
    // after the loop only the deepest key is.
    for (const char* name : {"Enum", "Root", "Modem", "0000"}) {
        key = Open_Registry_Subkey(key, name, true);
        if (key == 0) return 0;
    }
    std::string friendly;
    bool found = platform::Registry_Query_Value(key, "FriendlyName", friendly);
    platform::Registry_Close_Key(key);
    if (!found) return 0;
    if (friendly.size() > 256) friendly.resize(256);
    Copy_Text(buffer, size, friendly.c_str());
    return 1;
}
