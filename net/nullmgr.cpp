/*
 * Carries packets between two machines over a serial line and works the modem on it. Outgoing
 * packets pass from Send_Message to the connection's queue, whose Send wraps them in a frame and
 * writes it to the port. Incoming bytes gather in BuildBuffer, where Take_Frame finds, checks and
 * hands on at most one frame a call, so Service must be called again and again. Init must succeed
 * before packets flow or modem commands can be sent. The dialogue methods share one box, whose
 * cancel button or Escape key reaches a waiting port read through the abort callback.
 */
#include "net/nullmgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/keyboard.h"
#include "library/timer.h"
#include "net/session.h"
#include "platform/debug.h"
#include "platform/timer.h"
#include "shell/loop.h"
#include "shell/textstring.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/gadget.h"
#include "ui/msgbox.h"
#include "ui/scheme.h"

// Construction only stores these numbers, 16 entries each way and 247 bytes a packet; buffers and
// connection wait for Init.
NullModemManagerClass NullModemManager(16, 16, 247, 0x1234);
char ModemConnectText[80] = {};

namespace {

// Size of each reply buffer here; a caller handing its own buffer to Modem_Command must give it at
// least this much room.
constexpr int REPLY_SIZE = 81;
// What the abort callback returns to stop a wait, and what Await_Reply then looks for and passes
// on. It differs from -1, which means there is no port.
constexpr int ABORTED = -16;
constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER;
constexpr TextPrintStyle BOX_TEXT_STYLE = STYLE_FONT_6POINT | STYLE_NO_SHADOW;

// Low byte first whatever the machine, so the start mark 0xDABD goes out as BD DA.
void Put16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

uint16_t Get16(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }

// Each byte is widened before its shift, since a top byte of 0x80 or more would not fit a signed
// int once shifted by 24.
uint32_t Get32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// The box the modem dialogue shows: its text and, while a reply is awaited
// that the player may give up, a cancel button the abort callback reads.
struct ModemBox {
    std::unique_ptr<TextButtonClass> Cancel;
    // Can be true while no button exists: when the boxes cannot be drawn, Escape still cancels.
    bool HasCancel = false;
    bool Shown = false;

    void Show(int text, bool cancel, bool redraw)
    {
        Shown = Game_Boxes_Ready();
        HasCancel = cancel;
        // With no screen to draw on, the text goes to the debug output and the wait goes on
        // without a box.
        if (!Shown) {
            platform::Debug_Printf("%s\n", Text_String(text));
            return;
        }
        Hide_Mouse_Cursor();
        if (redraw) {
            Set_Draw_Page(&VisibleView);
        }
        // The frame is 30 taller with a button, which sits at y 214, below the end of the short
        // box at 220 less its border.
        Draw_Dialog_Frame(160, 140, 320, cancel ? 110 : 80);
        Print_Text(Text_String(text), 320, 170, GadgetScheme, 0, BOX_TEXT_STYLE | STYLE_CENTER);
        Cancel.reset();
        if (cancel) {
            Cancel = std::make_unique<TextButtonClass>(100, 19, BUTTON_STYLE, 270, 214, 100, 18);
            Cancel->Mark_List_For_Redraw();
        }
        Show_Mouse_Cursor();
    }
    // True when the player gave up.
    bool Pressed()
    {
        if (!HasCancel) return false;
        int key = Shown && Cancel != nullptr ? Cancel->Input() : 0;
        // The keyboard is read only if the button gave no key, and only when an event waits, so
        // the check does not block the port read that called it.
        if (key == 0 && TheKeyboard != nullptr && TheKeyboard->Peek_Event() != 0) key = TheKeyboard->Next_Event();
        // The button reports its id, 100, with CONTROL_KEY_BIT set.
        return key == (CONTROL_KEY_BIT | 100) || key == KEY_ESCAPE;
    }
} Box;

// Called by the port while it waits for a reply, so the rest of the program is serviced during a
// long dial. Zero lets the wait go on.
int Abort_Callback(SerialPortClass*)
{
    Background_Service();
    return Box.Pressed() ? ABORTED : 0;
}

// Reads reply lines until one of the replies a dial or answer ends with
// comes, the player gives up or the time runs out.
int Await_Reply(int timeout_ms, char* reply)
{
    uint32_t start = platform::Clock_Milliseconds();
    // The subtraction is unsigned, so the elapsed time stays right when the millisecond clock
    // wraps.
    while (int(platform::Clock_Milliseconds() - start) < timeout_ms) {
        SerialPortClass* port = NullModemManager.Port();
        if (port == nullptr) return -1;
        // Waits in slices of at most a second. The limit is tested between slices, so with 2500
        // the third slice starts at about 2000 and may run past the limit.
        int got = port->Get_Reply(std::min(timeout_ms, 1000), reply, REPLY_SIZE);
        if (got == ABORTED) return ABORTED;
        if (reply[0] != '\0') return 1;
    }
    return 0;
}

// Modem_Init takes a result of 1 as giving up; any other result carries on with its next step.
int Modem_Error_Box(int text)
{
    int caption = 0;
    return Message_Box_Text_Number(caption, text, 485, 19);
}

}  // namespace

// The rotation makes the order of bytes count: 1, 2 gives 1 and then 2 + 2 = 4, while 2, 1 gives 2
// and then 4 + 1 = 5. An empty packet sums to 0.
uint32_t Serial_Checksum(const uint8_t* bytes, int count)
{
    uint32_t sum = 0;
    for (int i = 0; i < count; ++i) sum = ((sum << 1) | (sum >> 31)) + bytes[i];
    return sum;
}

SerialConnectionClass::SerialConnectionClass(int send_entries, int receive_entries, int largest_data, uint16_t magic)
    : ConnectionClass(send_entries, receive_entries, largest_data, magic, 60, 0xFFFFFFFFu, 1200)
{
    // Room for the largest packet and its frame, so Send needs no allocation and its length check
    // is enough to keep the writes inside.
    FrameBuffer = std::make_unique<uint8_t[]>(size_t(PacketSizeLimit + SERIAL_FRAME_OVERHEAD));
}

// The port is borrowed from the manager, which owns it. Until this is called Port is null and Send
// returns false.
void SerialConnectionClass::Init(SerialPortClass* port)
{
    ConnectionClass::Init();
    Port = port;
}

// Builds the frame in place. A packet of 5 bytes sits at 6 to 10, its checksum at 11 to 14 and the
// carriage return at 15, 16 bytes in all. The two unnamed arguments have no use on a line with one
// far end.
bool SerialConnectionClass::Send(const void* data, int length, const void*, int)
{
    if (Port == nullptr || data == nullptr || length < 0 || length > PacketSizeLimit) return false;
    uint8_t* frame = FrameBuffer.get();
    Put16(frame, SERIAL_START_MARK);
    Put16(frame + 2, uint16_t(length));
    Put16(frame + 4, SERIAL_SECOND_MARK);
    std::memcpy(frame + 6, data, size_t(length));
    uint32_t sum = Serial_Checksum(frame + 6, length);
    for (int i = 0; i < 4; ++i) frame[6 + length + i] = uint8_t(sum >> (8 * i));
    frame[10 + length] = 13;
    Port->Write(frame, length + SERIAL_FRAME_OVERHEAD);
    return true;
}

NullModemManagerClass::NullModemManagerClass(int send_entries, int receive_entries, int max_length, uint16_t magic)
    : MaxLength(max_length), SendEntries(send_entries), ReceiveEntries(receive_entries), Magic(magic)
{
}

NullModemManagerClass::~NullModemManagerClass() { Shutdown(); }

int NullModemManagerClass::Port_Number(int port_address)
{
    switch (port_address) {
    case 0x3F8: return 0;
    case 0x2F8: return 1;
    case 0x3E8: return 2;
    case 0x2E8: return 3;
    default: return 4;
    }
}

// Two modem speeds open the port at a higher rate, 14400 at 19200 and 28800 at 38400; others pass
// unchanged.
int NullModemManagerClass::Open_Baud(int baud)
{
    if (baud == 14400) return 19200;
    if (baud == 28800) return 38400;
    return baud;
}

bool NullModemManagerClass::Init(int port_address, int, int baud, int parity, int word_length, int stop_bits)
{
    // A second call reopens the port but keeps an existing connection and its buffers.
    if (PortObject != nullptr) PortObject->Close_Port();
    PortHandle = platform::NO_SERIAL;
    PortOpen = 0;
    if (Connection == nullptr) {
        Connection = new SerialConnectionClass(SendEntries, ReceiveEntries, MaxLength, Magic);
        // A new connection gets the timing last given to Set_Timing, even if that was before any
        // connection existed.
        Connection->Set_Retry_Delta(RetryInterval);
        Connection->Set_Max_Retries(RetryLimit);
        Connection->Set_TimeOut(TimeoutLimit);
        BuildSize = (Connection->PacketSizeLimit + 8) * ReceiveEntries;
        BuildBuffer = std::make_unique<uint8_t[]>(size_t(BuildSize));
        SerialBuffer = std::make_unique<uint8_t[]>(size_t(MaxLength));
        EchoBuffer = std::make_unique<char[]>(size_t(EchoSize));
    }
    // Bytes left from the earlier opening must not be joined to the new line's first frame.
    BuildCount = 0;
    Clear_Echo();
    if (PortObject == nullptr) PortObject = std::make_unique<SerialPortClass>();
    PortHandle = PortObject->Open_Port(Port_Number(port_address), Open_Baud(baud), parity, word_length, stop_bits);
    if (PortHandle == platform::NO_SERIAL) {
        Shutdown();
        return false;
    }
    // Only now does the connection learn its port, after the open has succeeded.
    Connection->Init(PortObject.get());
    PortOpen = 1;
    PeerID = -1;
    return true;
}

// May be called repeatedly, as Init's failure path and the destructor do. The error counts and the
// timing settings survive it.
void NullModemManagerClass::Shutdown()
{
    if (PortObject != nullptr) PortObject->Close_Port();
    PortObject.reset();
    PortHandle = platform::NO_SERIAL;
    Delete_Connection();
    BuildBuffer.reset();
    SerialBuffer.reset();
    EchoBuffer.reset();
    BuildSize = 0;
    BuildCount = 0;
    EchoCount = 0;
    PortOpen = 0;
    PeerID = -1;
}

// PortOpen stays set, which is why the other methods test Connection as well as PortOpen.
void NullModemManagerClass::Delete_Connection()
{
    delete Connection;
    Connection = nullptr;
}

void NullModemManagerClass::Take_Bytes(const uint8_t* bytes, int count)
{
    if (BuildBuffer == nullptr) return;
    // Bytes beyond the room left are dropped. A null pointer adds nothing, but a frame already
    // buffered is still looked for.
    int take = bytes != nullptr ? std::min(count, BuildSize - BuildCount) : 0;
    if (take > 0) {
        std::memcpy(BuildBuffer.get() + BuildCount, bytes, size_t(take));
        BuildCount += take;
    }
    Take_Frame();
}

// Each call ends by keeping an unfinished frame at the front of the buffer, dropping bytes that
// cannot start one, or consuming one frame. Bytes behind a consumed frame wait for the next call.
void NullModemManagerClass::Take_Frame()
{
    uint8_t* buffer = BuildBuffer.get();
    if (buffer == nullptr || BuildCount < SERIAL_FRAME_OVERHEAD) return;
    // Moves the remaining bytes to the front; the regions overlap, hence memmove. The count is
    // clamped so BuildCount cannot go below zero.
    auto discard = [&](int count) {
        count = std::min(count, BuildCount);
        std::memmove(buffer, buffer + count, size_t(BuildCount - count));
        BuildCount -= count;
    };
    int p = -1;
    // Steps a byte at a time, because after line noise a mark may begin at any offset.
    for (int i = 0; i + 1 < BuildCount; ++i) {
        if (Get16(buffer + i) == SERIAL_START_MARK) {
            p = i;
            break;
        }
    }
    if (p < 0) {
        // The last byte may be the first half of a mark.
        buffer[0] = buffer[BuildCount - 1];
        BuildCount = 1;
        return;
    }
    // The mark is there but not yet the whole six-byte header. Only the noise before it goes, and
    // the rest waits for more bytes.
    if (BuildCount - p < 6) {
        discard(p);
        return;
    }
    int length = Get16(buffer + p + 2);
    // A false mark or a damaged header. The length must be refused here, or a value such as 65535
    // would keep the reader waiting for bytes the buffer cannot hold. Only the two mark bytes are
    // skipped, so a real frame starting just behind is still found.
    if (Get16(buffer + p + 4) != SERIAL_SECOND_MARK || length > MaxLength) {
        discard(p + 2);
        return;
    }
    // Waits for everything up to the checksum but not for the carriage return: a packet of 5 needs
    // 15 bytes. The sixteenth stays behind and the next search steps over it as noise.
    if (p + length + 10 > BuildCount) {
        discard(p);
        return;
    }
    const uint8_t* packet = buffer + p + 6;
    if (Serial_Checksum(packet, length) != Get32(packet + length)) {
        ++ChecksumErrors;
        // The length itself may be what was damaged, so again just the mark is skipped rather than
        // the whole supposed frame.
        discard(p + 2);
        return;
    }
    // The frame is consumed even if the connection refuses it. Frames that arrive after
    // Delete_Connection are counted here too.
    if (Connection == nullptr || !Connection->Receive_Packet(packet, length)) ++ReceiveOverflows;
    discard(p + length + 10);
}

bool NullModemManagerClass::Service()
{
    if (!PortOpen || PortObject == nullptr) return false;
    // A full buffer skips the read, but Take_Frame still runs and makes room.
    if (BuildBuffer != nullptr && BuildCount < BuildSize) {
        int got = PortObject->Read(BuildBuffer.get() + BuildCount, BuildSize - BuildCount);
        if (got > 0) BuildCount += got;
    }
    Take_Frame();
    // Runs after the frame is taken, so the connection already has the new packet when it is
    // serviced.
    return Connection != nullptr && Connection->Service();
}

bool NullModemManagerClass::Send_Message(const void* data, int length, bool wants_ack, int)
{
    if (!PortOpen || Connection == nullptr) return false;
    // The far end takes no frame longer than MaxLength, header included.
    if (length > MaxLength - COMM_HEADER_SIZE || !Connection->Send_Packet(data, length, wants_ack)) {
        // Counts packets too long as well as those the connection would not take; a closed port is
        // not counted.
        ++SendOverflows;
        return false;
    }
    return true;
}

bool NullModemManagerClass::Get_Message(void* buffer, int* length, int* id)
{
    if (!PortOpen || Connection == nullptr) return false;
    if (!Connection->Get_Packet(buffer, length)) return false;
    // The id is -1 until a game has set PeerID.
    if (id != nullptr) *id = PeerID;
    return true;
}

int NullModemManagerClass::Num_Connections() { return PortOpen != 0 && Connection != nullptr ? 1 : 0; }

int NullModemManagerClass::Connection_ID(int) { return PeerID; }

int NullModemManagerClass::Connection_Index(int) { return 0; }

// There is one queue for both kinds of traffic, so the global and private counts are the same
// number and must not be added together.
int NullModemManagerClass::Global_Send_Count() { return Send_Queue_Count(); }

int NullModemManagerClass::Global_Receive_Count() { return Connection != nullptr ? Connection->Queue->Num_Receive() : 0; }

int NullModemManagerClass::Private_Send_Count(int) { return Send_Queue_Count(); }

int NullModemManagerClass::Private_Receive_Count(int) { return Global_Receive_Count(); }

int NullModemManagerClass::Send_Queue_Count() { return Connection != nullptr ? Connection->Queue->Num_Send() : 0; }

void NullModemManagerClass::Reset_Send_Queue()
{
    if (Connection != nullptr) Connection->Queue->Init_Send_Queue();
}

void NullModemManagerClass::Reset_Response_Time()
{
    if (Connection != nullptr) Connection->Queue->Reset_Response_Time();
}

uint32_t NullModemManagerClass::Response_Time()
{
    return Connection != nullptr ? Connection->Queue->Mean_Response_Time() : 0;
}

// The values are kept as well as applied, so that a connection made later by Init starts with
// them.
void NullModemManagerClass::Set_Timing(uint32_t retry_interval, uint32_t retry_limit, uint32_t timeout_limit)
{
    RetryInterval = retry_interval;
    RetryLimit = retry_limit;
    TimeoutLimit = timeout_limit;
    if (Connection == nullptr) return;
    Connection->Set_Retry_Delta(retry_interval);
    Connection->Set_Max_Retries(retry_limit);
    Connection->Set_TimeOut(timeout_limit);
}

void NullModemManagerClass::Configure_Debug(int, int offset, int size, const char* const* names, int first, int count)
{
    if (Connection != nullptr) Connection->Queue->Configure_Debug(offset, size, names, first, count);
}

void NullModemManagerClass::Debug_Print(int, bool refresh)
{
    if (Connection == nullptr) return;
    Connection->Queue->Debug_Print(refresh);
    platform::Debug_Printf("Serial Port Queues\nAverage Response Time: %u\nCRC Errors: %d\nSend Overflows: %d\n"
                           "Receive Overflows: %d\nSend %d Receive %d\n",
                           unsigned(Response_Time()), int(ChecksumErrors), int(SendOverflows),
                           int(ReceiveOverflows), Send_Queue_Count(), Global_Receive_Count());
}

// ---------------------------------------------------------------------------
// The modem dialogue.

int NullModemManagerClass::Modem_Command(const char* command, char* reply, int timeout_ms, int tries)
{
    if (PortObject == nullptr) return -1;
    char discard[REPLY_SIZE];
    return PortObject->Send_Command(command, 13, reply != nullptr ? reply : discard, REPLY_SIZE, timeout_ms, tries);
}

// Brings the modem to a known state: result codes on, the player's init string sent, replies in
// words, echo on, automatic answering off. Each failed step asks the player whether to give up.
int NullModemManagerClass::Modem_Init(const SerialSettingsRecord& settings, bool reconnect)
{
    Box.Show(330, false, !reconnect);
    char reply[REPLY_SIZE] = {};
    int result = Modem_Command("AT", reply, 1500, 1);
    if (result < 0) {
        if (Modem_Error_Box(486) == 1) return 0;
    } else if (result == 0) {
        // Silence may mean that result codes are turned off; Q0 turns them on.
        result = Modem_Command("ATQ0", reply, 1500, 1);
        if (result <= 0 && Modem_Error_Box(487) == 1) return 0;
    }
    // Looked for afresh each time, while VerboseSeen lasts, so ATV1 is not sent again once it has
    // succeeded.
    EchoSeen = false;
    int index = settings.InitStringIndex;
    if (index < 0 || index >= Session.InitStrings.Count()) {
        Modem_Command("", reply, 300, 1);
    } else {
        // A copy, because strtok writes into the text it splits. It is cleared and one byte longer
        // than the field, so it always ends in a zero.
        char text[INIT_STRING_MAX + 1] = {};
        std::memcpy(text, Session.InitStrings[index]->Text, INIT_STRING_MAX);
        // Each part between bars is a command of its own: "ATZ|ATM0" is sent as ATZ and then ATM0.
        // After a failed part the rest are not sent, even when the player goes on.
        for (char* part = std::strtok(text, "|"); part != nullptr; part = std::strtok(nullptr, "|")) {
            if (Modem_Command(part, reply, 1500, 1) != 1) {
                if (Modem_Error_Box(488) == 1) return 0;
                break;
            }
        }
    }
    // Reply_Code compares words, so the modem must not answer in digits.
    if (!VerboseSeen) {
        result = Modem_Command("ATV1", reply, 1500, 5);
        if (result == 1 || result == 2) {
            VerboseSeen = true;
            // Getting the command itself back proves that echo is on, and ATE1 can be left out.
            if (std::strcmp(reply, "ATV1") == 0) EchoSeen = true;
        } else if (Modem_Error_Box(489) == 1) {
            return 0;
        }
    }
    if (!EchoSeen) {
        result = Modem_Command("ATE1", reply, 1500, 5);
        if (result == 1 || result == 2) {
            EchoSeen = true;
        } else if (Modem_Error_Box(490) == 1) {
            return 0;
        }
    }
    // With S0 at 0 the modem does not pick up by itself; Modem_Answer sends ATA when it sees a
    // ring.
    if (Modem_Command("ATS0=0", reply, 1500, 5) != 1 && Modem_Error_Box(491) == 1) return 0;
    return 1;
}

namespace {

void Keep_Connect_Text(const char* reply)
{
    std::snprintf(ModemConnectText, sizeof ModemConnectText, "%.79s", reply);
}

// The code a recognised reply gives; -1 for any other.
int Reply_Code(const char* reply)
{
    // Prefixes are enough, so "CONNECT 14400" gives 0. A line such as "NO DIALTONE" or an echoed
    // command gives -1, and the callers read on.
    if (std::strncmp(reply, "CON", 3) == 0) {
        Keep_Connect_Text(reply);
        return 0;
    }
    if (std::strncmp(reply, "BUSY", 4) == 0) return 2;
    if (std::strncmp(reply, "NO C", 4) == 0) return 1;
    if (std::strncmp(reply, "ERRO", 4) == 0) return 3;
    return -1;
}

}  // namespace

int NullModemManagerClass::Modem_Dial(const char* dial_string, int dial_method, bool reconnect)
{
    if (PortObject == nullptr) return 3;
    Box.Show(reconnect ? 234 : 284, true, !reconnect);
    PortObject->Set_Pulse_Dial(dial_method);
    char reply[REPLY_SIZE] = {};
    // Takes in a line left from earlier commands, so that it is not read as the answer to this
    // dial.
    PortObject->Get_Reply(60, reply, REPLY_SIZE);
    PortObject->Dial(dial_string);
    Setup_Abort();
    int code = 1;  // a dial that hears nothing in time has no carrier
    uint32_t start = platform::Clock_Milliseconds();
    while (int(platform::Clock_Milliseconds() - start) < ModemReplyTimeout) {
        // Each wait gets only the time still left, so unrecognised lines do not lengthen the dial.
        int got = Await_Reply(ModemReplyTimeout - int(platform::Clock_Milliseconds() - start), reply);
        if (got == ABORTED) {
            code = 4;
            break;
        }
        if (got <= 0) break;
        int reply_code = Reply_Code(reply);
        if (reply_code >= 0) {
            code = reply_code;
            break;
        }
    }
    Remove_Abort();
    return code;
}

// Waits for a ring without limit, then allows ModemReplyTimeout from the moment ATA is sent.
// Replies that Reply_Code knows end the wait even before a ring.
int NullModemManagerClass::Modem_Answer(bool reconnect)
{
    if (PortObject == nullptr) return 3;
    Box.Show(reconnect ? 235 : 286, true, !reconnect);
    Setup_Abort();
    char reply[REPLY_SIZE] = {};
    bool answered = false;
    int code = -1;
    uint32_t start = platform::Clock_Milliseconds();
    for (;;) {
        int period = answered ? ModemReplyTimeout : 60000;
        int left = period - int(platform::Clock_Milliseconds() - start);
        if (left <= 0) {
            // No ring yet, so the 60-second period simply starts again; only the player or a
            // recognised reply ends this stage.
            if (!answered) {
                start = platform::Clock_Milliseconds();
                continue;
            }
            break;
        }
        int got = Await_Reply(left, reply);
        if (got == ABORTED) {
            code = 4;
            break;
        }
        if (got <= 0) continue;
        // Further rings after the first fall through to Reply_Code, which does not know them, so
        // ATA is sent once.
        if (std::strncmp(reply, "RING", 4) == 0 && !answered) {
            Box.Show(329, true, false);
            PortObject->Write("ATA\r", 4);
            answered = true;
            start = platform::Clock_Milliseconds();
            continue;
        }
        code = Reply_Code(reply);
        if (code == 3) {
            int caption = 0;
            Message_Box_Text_Number(caption, 493, 23);
        }
        if (code >= 0) break;
    }
    Remove_Abort();
    if (code < 0) {
        // Time ran out without a known reply. Bit 0x80 of the modem status is carrier detect; if
        // it is set the call is up although its CONNECT line was not recognised.
        if ((PortObject->Get_Modem_Status() & 0x80) != 0) {
            Keep_Connect_Text("Connected");
            return 0;
        }
        int caption = 0;
        Message_Box_Text_Number(caption, 494, 23);
        return 3;
    }
    return code;
}

// Tries the gentlest way first: a plain AT, then dropping DTR, then the escape sequence with ATH
// and ATZ. It counts as done when the modem answers commands again, or in the last case when both
// ATH and ATZ succeed.
bool NullModemManagerClass::Modem_Hangup()
{
    if (PortObject == nullptr) return false;
    // Held at 0 for the whole exchange and set to 1 at the end, whatever it was before. An early
    // return added between would leave it off.
    Session.ModemServiceOn = 0;
    char reply[REPLY_SIZE] = {};
    bool done = false;
    if (Modem_Command("AT", reply, 1500, 1) == 1) {
        done = true;
    } else {
        PortObject->Set_DTR(0);
        Delay_Ticks(53);
        PortObject->Set_DTR(1);
        if (Modem_Command("AT", reply, 1500, 1) == 1) {
            done = true;
        } else {
            // The escape characters count only with a quiet guard time on both sides, so nothing
            // is written before them here or until the loop below ends.
            PortObject->Get_Reply(ModemGuardTime, reply, REPLY_SIZE);
            char escape[3] = {ModemEscapeChar, ModemEscapeChar, ModemEscapeChar};
            PortObject->Write(escape, 3);
            uint32_t start = platform::Clock_Milliseconds();
            while (int(platform::Clock_Milliseconds() - start) < ModemGuardTime) {
                PortObject->Get_Reply(ModemGuardTime, reply, REPLY_SIZE);
                if (std::strstr(reply, "OK") != nullptr) break;
            }
            done = Modem_Command("ATH", reply, ModemHangupTimeout, 1) == 1 && Modem_Command("ATZ", reply, 5000, 1) == 1;
        }
    }
    Session.ModemServiceOn = 1;
    return done;
}

int NullModemManagerClass::Modem_Status()
{
    if (PortObject == nullptr) return 0;
    int status = PortObject->Get_Modem_Status();
    char reply[REPLY_SIZE] = {};
    // A modem that answers AT is in command mode, not carrying a call, so the carrier bit is
    // cleared: 0xB0 becomes 0x30.
    if ((status & 0x80) != 0 && Modem_Command("AT", reply, 300, 1) == 1) status &= ~0x80;
    return status;
}

void NullModemManagerClass::Set_Echo_Function(SerialPortClass::EchoCallback callback)
{
    if (PortObject != nullptr) PortObject->Set_Echo_Callback(callback);
}

void NullModemManagerClass::Setup_Abort()
{
    if (PortObject != nullptr) PortObject->Set_Abort_Callback(Abort_Callback);
}

void NullModemManagerClass::Remove_Abort()
{
    if (PortObject != nullptr) PortObject->Set_Abort_Callback(nullptr);
    // Without the button and with HasCancel false, Pressed reports nothing until the next Show.
    // The drawn box itself is not erased.
    Box.Cancel.reset();
    Box.HasCancel = false;
}

void NullModemManagerClass::Clear_Echo()
{
    EchoCount = 0;
    // Before the first Init there is no buffer, and only the count is cleared.
    if (EchoBuffer != nullptr) EchoBuffer[0] = '\0';
}

// Replaces line ends in place without changing the length: "OK\r\n" becomes O, K, 1, 2.
void NullModemManagerClass::Mark_Echo_Lines()
{
    if (EchoBuffer == nullptr) return;
    for (int i = 0; i < EchoCount; ++i) {
        if (EchoBuffer[i] == '\r') EchoBuffer[i] = 1;
        if (EchoBuffer[i] == '\n') EchoBuffer[i] = 2;
    }
}
