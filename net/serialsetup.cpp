/*
 * Runs a two-player serial link on top of NullModemManager, from the first probe to the keep-alive
 * on the score screen. A cable test or a modem call makes the link, and Serial_Reconnect later
 * repeats the step that fits this machine's role, with the settings kept from the last modem call.
 * Set-up traffic travels as whole SerialPacketType records, which are checked for length and have
 * their texts terminated before use. While a game runs, Sort_Serial_Message parts set-up traffic,
 * chat and departures from the game's own packets. The waiting loops poll: each pass services the
 * manager, and the time comes from ConnectionClass::Time.
 */
#include "net/serialsetup.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "houses/house.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/keyboard.h"
#include "library/timer.h"
#include "editor/mapedit.h"
#include "net/netplay.h"
#include "net/nullmgr.h"
#include "net/playerloss.h"
#include "net/session.h"
#include "platform/debug.h"
#include "platform/timer.h"
#include "shell/event.h"
#include "shell/loop.h"
#include "shell/soundfx.h"
#include "ui/msglist.h"
#include "shell/textstring.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/gadget.h"
#include "ui/msgbox.h"
#include "ui/scheme.h"

char DialString[36] = {};

namespace {

// Null until the first dial or answer; from then on it points at KeptSettings, so a reconnect does
// not depend on the caller's record still existing.
const SerialSettingsRecord* LastSettings = nullptr;
SerialSettingsRecord KeptSettings;

constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER;
constexpr TextPrintStyle BOX_TEXT_STYLE = STYLE_FONT_6POINT | STYLE_NO_SHADOW;

// Elapsed time is taken by unsigned subtraction, which stays right when the 32-bit value wraps: 5
// - 0xFFFFFFFB is 10.
uint32_t Now() { return ConnectionClass::Time(); }

// A box with a text and a cancel button (id 100) while the link is tried.
class LinkBox {
public:
    // The button is centred near the lower edge: a box at 170,140 of 300 by 100 puts it at x 270,
    // y 210. The box draws itself at once, before the first Pass.
    LinkBox(int text, int x, int y, int width, int height)
        : Text(text), X(x), Y(y), Width(width), Height(height),
          Cancel(100, 19, BUTTON_STYLE, x + (width - 100) / 2, y + height - 30, 100, 18)
    {
        Draw();
    }
    void Draw()
    {
        // Leaving before the cursor is hidden keeps the hide and show calls paired.
        if (!Game_Boxes_Ready()) return;
        Hide_Mouse_Cursor();
        Set_Draw_Page(&VisibleView);
        Draw_Dialog_Frame(X, Y, Width, Height);
        Print_Text(Text_String(Text), X + Width / 2, Y + 25, GadgetScheme, 0, BOX_TEXT_STYLE | STYLE_CENTER);
        Cancel.Mark_List_For_Redraw();
        Show_Mouse_Cursor();
    }
    // One pass: the surfaces, the background work, the button; true when
    // the player gave up.
    bool Pass()
    {
        // A restored surface has lost its picture, so the box is drawn again; clearing the flag
        // makes this happen once for each restore.
        if (TheSurfaceList.SurfacesRestored != 0) {
            TheSurfaceList.SurfacesRestored = 0;
            Draw();
        }
        Background_Service();
        int key = Game_Boxes_Ready() ? Cancel.Input() : 0;
        // A key the button did not report is taken from the keyboard queue, so Escape still
        // cancels when no box can be shown.
        if (key == 0 && TheKeyboard != nullptr && TheKeyboard->Peek_Event() != 0) key = TheKeyboard->Next_Event();
        platform::Sleep_Milliseconds(1);
        return key == (CONTROL_KEY_BIT | 100) || key == KEY_ESCAPE;
    }

private:
    int Text;
    int X, Y, Width, Height;
    TextButtonClass Cancel;
};

// The next set-up packet waiting, or false.
bool Next_Packet(SerialPacketType& packet)
{
    uint8_t buffer[256];
    int length = 0;
    if (!NullModemManager.Get(buffer, &length)) return false;
    if (!Read_Serial_Packet(buffer, length, packet)) {
        // Not a set-up packet: a command no set-up packet carries.
        std::memset(&packet, 0, sizeof packet);
        // The caller still learns that something arrived: Null_Modem_Reconnect renews its time
        // limit on it, while the last stage of the link test takes it as a failure.
        packet.Command = 0xFFFF;
    }
    return true;
}

void Show_Text(int text)
{
    int caption = 0;
    Message_Box_Text_Number(caption, text, 23);
}

}  // namespace

bool Read_Serial_Packet(const void* data, int length, SerialPacketType& packet)
{
    // A longer packet is accepted and its excess ignored: 200 bytes fill the record from the first
    // 184, while 183 are refused and leave the record as it was.
    if (data == nullptr || length < SERIAL_PACKET_SIZE) return false;
    std::memcpy(&packet, data, sizeof packet);
    // The last byte of each text is given up for the terminator, so a name keeps at most 11
    // characters, a description 43 and a message 39.
    packet.Name[sizeof packet.Name - 1] = '\0';
    packet.Description[sizeof packet.Description - 1] = '\0';
    packet.Message[sizeof packet.Message - 1] = '\0';
    // The file name may fill its 12 bytes; its readers take at most 12.
    return true;
}

bool Carries_Role(uint16_t command)
{
    // A chat line is left out because its ID byte holds the sender's colour, not a role.
    return command >= SERIAL_CONNECT && command <= SERIAL_LOADGAME && command != SERIAL_MESSAGE;
}

bool Receive_Serial_Packet(SerialPacketType& packet, bool& heard)
{
    uint8_t buffer[256];
    int length = 0;
    // Unlike Next_Packet, a packet of another kind gives false here and leaves the record
    // untouched; heard alone tells it from silence.
    heard = NullModemManager.Get(buffer, &length);
    return heard && Read_Serial_Packet(buffer, length, packet);
}

bool Send_Serial_Packet(const SerialPacketType& packet, bool wants_ack)
{
    return NullModemManager.Send(&packet, SERIAL_PACKET_SIZE, wants_ack);
}

void Service_Serial_For(int ticks)
{
    uint32_t start = Now();
    // A negative count is raised to 0 first; converted directly, -1 would become a wait of
    // 4294967295 ticks.
    while (Now() - start < uint32_t(std::max(ticks, 0))) {
        NullModemManager.Service();
        platform::Sleep_Milliseconds(1);
    }
}

bool Init_Serial_Port(const SerialSettingsRecord& settings)
{
    return NullModemManager.Init(settings.Port, settings.IRQ, settings.Baud, 0, 8, 1);
}

void Shutdown_Serial_Port()
{
    // The hang-up needs the port still open, so it comes before Shutdown. A cable link has no call
    // to end.
    if (Session.Type == GAME_MODEM && !Session.Play) NullModemManager.Modem_Hangup();
    NullModemManager.Shutdown();
}

void Serial_Sign_Off()
{
    if (Session.Play) return;
    uint8_t record[EventClass::SIZE] = {};
    record[0] = uint8_t(EventClass::EXIT);
    NullModemManager.Send(record, sizeof record, false);
    // Neither copy asks for an acknowledgement, so the second one covers the loss of the first.
    // The 30 ticks of service give both time to leave before the caller closes the port.
    NullModemManager.Send(record, sizeof record, false);
    Service_Serial_For(30);
}

// Decides the host in three stages. It listens for 80 ticks and becomes the guest if a probe
// arrives; otherwise it sends its own probe and listens 80 ticks more for a crossed one; then it
// waits up to 3600 ticks for its probe to leave the send queue and hosts if no packet is waiting.
// Cancelling gives 0 in each stage.
int Null_Modem_Link_Test()
{
    LinkBox box(232, 170, 140, 300, 100);
    SerialPortClass* port = NullModemManager.Port();
    if (port == nullptr) return 0;
    // ATH is the Hayes command to hang up: a modem on the port gets 120 ticks to obey it before
    // DTR is lowered.
    port->Write("ATH\r", 4);
    Delay_Ticks(120);
    port->Set_DTR(0);

    SerialPacketType packet{};
    // The side that probes first hosts; a probe heard before this side's
    // own means the other side does.
    uint32_t start = Now();
    while (Now() - start < 80) {
        if (box.Pass()) return 0;
        NullModemManager.Service();
        // Packets with another command are taken and dropped in this stage and the next.
        if (Next_Packet(packet) && packet.Command == SERIAL_CONNECT) {
            Service_Serial_For(30);
            return 2;
        }
    }
    SerialPacketType probe{};
    probe.Command = SERIAL_CONNECT;
    // The probe borrows Seed for the time stamp and ID for the tie byte; compare reads both from
    // the other side's probe.
    probe.Seed = Now();
    // The tie byte: the low byte of the process, which two copies on one
    // machine do not share.
    probe.ID = uint8_t(getpid() ^ (getpid() >> 8));
    // The third stage depends on this probe being queued for acknowledgement, as it watches the
    // send queue run empty.
    Send_Serial_Packet(probe, true);
    // Crossed probes: the greater time stamp hosts, then the greater tie
    // byte; -1 when neither decides.
    auto compare = [&](const SerialPacketType& other) {
        Service_Serial_For(30);
        // With a stamp of 500 here and 520 there, this side gets 2 and is the guest. The other
        // side compares the same pair the other way round, gets -1 and goes on towards hosting.
        if (other.Seed > probe.Seed || (other.Seed == probe.Seed && other.ID > probe.ID)) return 2;
        if (other.Seed == probe.Seed && other.ID == probe.ID) return 3;
        return -1;
    };
    start = Now();
    while (Now() - start < 80) {
        if (box.Pass()) return 0;
        NullModemManager.Service();
        if (Next_Packet(packet) && packet.Command == SERIAL_CONNECT) {
            int result = compare(packet);
            if (result >= 0) return result;
        }
    }
    start = Now();
    while (Now() - start <= 3600) {
        if (box.Pass()) return 0;
        NullModemManager.Service();
        // Packets are left waiting until the queue is empty, so the checks below run only once the
        // probe is off this side's hands.
        if (NullModemManager.Send_Queue_Count() > 0) continue;
        if (!Next_Packet(packet)) return 1;
        if (packet.Command != SERIAL_CONNECT) return 0;
        int result = compare(packet);
        if (result >= 0) return result;
    }
    return 0;
}

// Both sides run this at once and know each other by colour, so the two players' colours must
// differ. Success needs a CONNECT with a foreign colour; other packets only renew the time limit.
bool Null_Modem_Reconnect()
{
    LinkBox box(233, 200, 150, 240, 90);
    uint32_t last_probe = 0;
    uint32_t heard = Now();
    bool first = true;
    SerialPacketType packet{};
    for (;;) {
        if (box.Pass()) return false;
        NullModemManager.Service();
        // The first probe goes out without delay; later ones follow when more than 30 ticks have
        // passed. They ask for no acknowledgement, since the next probe replaces a lost one.
        if (first || Now() - last_probe > 30) {
            first = false;
            SerialPacketType probe{};
            probe.Command = SERIAL_CONNECT;
            probe.ID = Session.Color;
            Send_Serial_Packet(probe, false);
            last_probe = Now();
        }
        if (Next_Packet(packet)) {
            heard = Now();
            if (packet.Command == SERIAL_CONNECT) {
                if (packet.ID == Session.Color) {
                    // The line gives this machine's own probes back.
                    Show_Text(266);
                    return false;
                }
                SerialPacketType answer{};
                answer.Command = SERIAL_CONNECT;
                answer.ID = Session.Color;
                // This side stops probing now, so its last word is sent with an acknowledgement
                // wanted and serviced for 60 ticks; without it the other side could go on waiting.
                Send_Serial_Packet(answer, true);
                Service_Serial_For(60);
                return true;
            }
        }
        // The limit runs from the last packet heard, not from the start, so a line that still
        // carries traffic is not given up.
        if (Now() - heard > 900) return false;
    }
}

bool Serial_Reconnect()
{
    switch (Session.SerialRole) {
    case ROLE_NULL_HOST:
    case ROLE_NULL_GUEST:
        return Null_Modem_Reconnect();
    case ROLE_DIALLED:
    case ROLE_ANSWERED: {
        // Bit 0x80 is the carrier: if the call itself survived, probing is enough. Otherwise the
        // side that dialled dials again and the other answers, so the two do not both dial.
        if ((NullModemManager.Modem_Status() & 0x80) != 0) return Null_Modem_Reconnect();
        const SerialSettingsRecord& settings = LastSettings != nullptr ? *LastSettings : Session.SerialSettings;
        return Session.SerialRole == ROLE_DIALLED ? Dial_Modem(settings, true) : Answer_Modem(settings, true);
    }
    default:
        return false;
    }
}

void Drop_Player_Connection(int house_type, int reason)
{
    // A repeated notice after the player count has fallen to one does nothing. Houses that are
    // missing or not human are passed over in the same way.
    if (Session.NumPlayers <= 1) return;
    HouseClass* house = HouseClass::Find_By_Type(house_type);
    if (house == nullptr || !house->IsHuman) return;
    if (reason == -1) NullModemManager.Delete_Connection();
    Player_Left(house_type, reason);
}

// ---------------------------------------------------------------------------
// Dialling and answering.

void Modem_Echo_Callback(char character)
{
    NullModemManagerClass& manager = NullModemManager;
    // One place is held back for the terminator: an EchoSize of 10 keeps 9 characters, and further
    // ones are dropped until the echo is cleared.
    if (manager.EchoBuffer == nullptr || manager.EchoCount >= manager.EchoSize - 1) return;
    manager.EchoBuffer[manager.EchoCount++] = character;
    manager.EchoBuffer[manager.EchoCount] = '\0';
}

namespace {

void Keep_Settings(const SerialSettingsRecord& settings)
{
    // On a reconnect the argument can be KeptSettings itself, and the copy then changes nothing.
    KeptSettings = settings;
    LastSettings = &KeptSettings;
}

// Closes what Start_Modem_Talk opened. It must run on each path after a -1 from there, or
// ModemServiceOn stays 0.
void Finish_Modem_Talk()
{
    NullModemManager.Mark_Echo_Lines();
    NullModemManager.Clear_Echo();
    Session.ModemServiceOn = 1;
}

// The start of dialling and answering: 1 the link is still up (a reconnect
// with the carrier there), 0 the modem did not take its set-up, -1 ready.
int Start_Modem_Talk(const SerialSettingsRecord& settings, bool reconnect)
{
    Keep_Settings(settings);
    Session.ModemServiceOn = 0;
    bool carrier = (NullModemManager.Modem_Status() & 0x80) != 0;
    if (carrier && reconnect) {
        // The callers return at once on 1 or 0 without calling Finish_Modem_Talk, so the service
        // is switched on again here, and by Finish_Modem_Talk below.
        Session.ModemServiceOn = 1;
        return 1;
    }
    // A new call ends an old one first. The echo function is set before Modem_Init so that the
    // modem's replies to its set-up are collected too.
    if (carrier) NullModemManager.Modem_Hangup();
    NullModemManager.Set_Echo_Function(Modem_Echo_Callback);
    if (!NullModemManager.Modem_Init(settings, reconnect)) {
        Finish_Modem_Talk();
        return 0;
    }
    return -1;
}

}  // namespace

bool Dial_Modem(const SerialSettingsRecord& settings, bool reconnect)
{
    // Only -1 goes on to dial; 1 returns true because the old call still stands, and 0 returns
    // false.
    if (int ready = Start_Modem_Talk(settings, reconnect); ready >= 0) return ready == 1;
    int result = NullModemManager.Modem_Dial(DialString, settings.DialMethod, reconnect);
    bool connected = result == 0;
    switch (result) {
    case 0: break;
    case 1: Show_Text(263); break;
    case 2: Show_Text(264); break;
    case 3: Show_Text(265); break;
    default:
        // A result outside 0 to 3 may leave the modem in mid-call, so it is hung up before the
        // notice waits for the player.
        NullModemManager.Modem_Hangup();
        Show_Text(285);
        break;
    }
    Finish_Modem_Talk();
    return connected;
}

bool Answer_Modem(const SerialSettingsRecord& settings, bool reconnect)
{
    if (int ready = Start_Modem_Talk(settings, reconnect); ready >= 0) return ready == 1;
    int result = NullModemManager.Modem_Answer(reconnect);
    switch (result) {
    case 0: break;
    case 1: Show_Text(263); break;
    case 3: Show_Text(265); break;
    case 4: Show_Text(287); break;
    default: break;
    }
    Finish_Modem_Talk();
    return result == 0;
}

// ---------------------------------------------------------------------------
// The link while a game runs.

int Sort_Serial_Message(const uint8_t* message, int length, bool start_mode, uint32_t local_id)
{
    // Too short to hold a command, the data is passed on as a game packet.
    if (message == nullptr || length < 2) return 0;
    // The low byte comes first: the bytes 0x68 0x00 make 104, a chat line.
    const uint16_t command = uint16_t(message[0] | message[1] << 8);
    const int sender = NullModemManager.PeerID;
    // Timing and score screen packets mean that the other side is out of the game, except in start
    // mode, where the set-up range check further down swallows them.
    if (command == SERIAL_SIGN_OFF || (!start_mode && (command == SERIAL_TIMING || command == SERIAL_SCORE_SCREEN))) {
        Drop_Player_Connection(sender, 0);
        return 5;
    }
    if (command == SERIAL_MESSAGE) {
        SerialPacketType packet{};
        if (!Read_Serial_Packet(message, length, packet)) return 4;
        const int color = packet.ID & 7;
        // Text that can be joined to a line already on show makes no sound; only a new line does.
        if (!MessageList.Append_To_Message(packet.Name, color, packet.Message, Game_Message_Ticks())) {
            MessageList.Add_Message(packet.Name, color, packet.Message, color, TextPrintStyle(0x4046),
                                    Game_Message_Ticks());
            Play_Sound_Effect(86);
        }
        if (packet.Message[0] != '\0') Keep_Game_Message(packet.Message);
        Map.Mark_For_Redraw(false);
        return 4;
    }
    if ((command >= SERIAL_CONNECT && command < SERIAL_LAST_COMMAND) || (command >= 1000 && command <= 1003)) return 4;
    // Once one player remains, late game packets are swallowed instead of reaching the event
    // exchange.
    if (Session.NumPlayers == 1) return 4;
    // The sender's number lies above the low three bits of byte 4: 0x2A shifted down gives 5. A
    // match with the local number means the line returned this machine's own packet. The length
    // test comes first because byte 4 must exist.
    if (length >= 5 && (message[0] == EventClass::FRAMEINFO || message[0] == EventClass::FRAMESYNC) &&
        ((message[4] >> 3) & EventClass::ID_MASK) == (local_id & EventClass::ID_MASK)) {
        return 6;
    }
    return 0;
}

bool Send_Serial_Game_Message(const char* text)
{
    if (text == nullptr) return false;
    SerialPacketType packet{};
    packet.Command = SERIAL_MESSAGE;
    // The record starts zeroed and each copy stops one short of its field, so both texts stay
    // terminated; a message longer than 39 characters is cut.
    std::strncpy(packet.Name, Session.Handle, sizeof packet.Name - 1);
    std::strncpy(packet.Message, text, sizeof packet.Message - 1);
    packet.ID = Session.Color;
    return Send_Serial_Packet(packet, true);
}

uint32_t Serial_Time() { return Now(); }

void Serial_Score_Keep_Alive(uint32_t& last_sent)
{
    if (Now() - last_sent > 40) {
        SerialPacketType packet{};
        packet.Command = SERIAL_SCORE_SCREEN;
        packet.ResponseTime = NullModemManager.Response_Time();
        packet.ID = Session.SerialRole;
        Send_Serial_Packet(packet, false);
        last_sent = Now();
    }
    uint8_t dropped[256];
    int length = 0;
    // Nothing else reads the link here, so one packet is taken on each call to keep them from
    // piling up.
    NullModemManager.Get(dropped, &length);
    NullModemManager.Service();
}
