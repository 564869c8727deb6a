/*
 * Carries chat and departures between the players of a running game. Service_IPX_Messages takes
 * packets off the network and hands them to Handle_Game_Packet, which drops players who sign off,
 * shows chat lines and passes other commands on to Answer_Network_Queries. In the other direction,
 * Game_Chat_Input turns keys into an edited line and Send_Game_Message sends it to one connection
 * or to all. ChatTarget holds the receiver from the key that opens a line until the line is sent,
 * and LastMessage keeps the latest text received or stored.
 */
#include "net/netplay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "editor/mapedit.h"
#include "library/font.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/timer.h"
#include "net/ipxmgr.h"
#include "net/netsetup.h"
#include "net/serialsetup.h"
#include "net/session.h"
#include "shell/globals.h"
#include "shell/rules.h"
#include "shell/queue.h"
#include "shell/soundfx.h"
#include "shell/textstring.h"
#include "ui/dialog.h"
#include "ui/msglist.h"
#include "ui/scheme.h"

namespace {

constexpr TextPrintStyle GAME_MESSAGE_STYLE = TextPrintStyle(0x4046);

char LastMessage[setup::MESSAGE_TEXT_SIZE] = {};

// The rules' message time (minutes, 8.8 fixed point) in ticks.
int32_t Message_Ticks() { return int32_t((uint32_t(Rules.MessageDelay.Raw()) * 900u + 128u) >> 8); }



}  // namespace

// Handles at most one set-up packet a call, so it has to be called regularly. The manager is
// serviced even while Session.GameOpen is set; set-up packets are then left unread here.
void Service_IPX_Messages()
{
    IpxManager.Service();
    if (Session.GameOpen) return;
    SetupPacketClass packet;
    if (Get_Setup_Packet(packet)) Handle_Game_Packet(packet, Session.SetupSender);
}

void Handle_Game_Packet(const SetupPacketClass& packet, const IPXAddressClass& sender)
{
    char name[SETUP_NAME_SIZE];
    packet.Name(name);
    switch (packet.Command()) {
    case NET_SIGN_OFF:
        // Counts down so that a connection removed during the walk does not make it skip another.
        for (int i = IpxManager.Num_Connections() - 1; i >= 0; --i) {
            const int id = IpxManager.Connection_ID(i);
            const IPXAddressClass* address = IpxManager.Connection_Address(id);
            // A player that left through its exit event is taken out by it,
            // on the same frame on every machine, not here and now.
            if (address != nullptr && *address == sender && !Leaves_By_Exit_Event(id)) Player_Left(id, 0);
        }
        break;
    case NET_MESSAGE: {
        // The extra zeroed byte ends the title even when it fills all SETUP_NAME_SIZE bytes.
        // Send_Game_Message builds its copy the same way, as both ends must compute the CRC over
        // the same string.
        char title[SETUP_NAME_SIZE + 1] = {};
        std::memcpy(title, Session.GameTitle, SETUP_NAME_SIZE);
        if (Session.Protected && packet.Get32(setup::MESSAGE_CRC) != Compute_Name_CRC(title)) break;
        // Only the players of this game talk in it.
        bool player = false;
        for (int i = 0; i < IpxManager.Num_Connections(); ++i) {
            const IPXAddressClass* address = IpxManager.Connection_Address(IpxManager.Connection_ID(i));
            player |= address != nullptr && *address == sender;
        }
        if (!player) break;
        char text[setup::MESSAGE_TEXT_SIZE];
        packet.Get_Text(setup::MESSAGE_TEXT, setup::MESSAGE_TEXT_SIZE, text);
        // Keeps the colour within 0 to 7; a 9 in the packet becomes 1.
        const int color = packet.Get8(setup::MESSAGE_COLOR) & 7;
        // Text that can be appended to an earlier message makes no sound; only a new line beeps.
        // With a raw delay of 154 (about 0.6 minutes) the line stays (154 * 900 + 128) >> 8 = 541
        // ticks.
        if (!MessageList.Append_To_Message(name, color, text, Message_Ticks())) {
            MessageList.Add_Message(name, color, text, color, GAME_MESSAGE_STYLE, Message_Ticks());
            Play_Sound_Effect(Sound_Effect_By_Name("BLEEP6"));
        }
        Map.Mark_For_Redraw(false);
        std::memcpy(LastMessage, text, sizeof LastMessage);
        break;
    }
    default:
        Answer_Network_Queries(packet, sender);
        break;
    }
}



void Delete_Game_Connections()
{
    // Takes the first connection each time, as the list shrinks. The bound ends the loop even if a
    // connection refuses to go.
    for (int n = 0; n < 1000 && IpxManager.Num_Connections() > 0; ++n) {
        IpxManager.Delete_Connection(IpxManager.Connection_ID(0));
    }
}

// A house_id of -1 means every connection. True when at least one send succeeded, so false with
// nobody connected. Over a serial link house_id plays no part.
bool Send_Game_Message(const char* text, int house_id)
{
    if (text == nullptr || Session.Players.Count() == 0) return false;
    if (Session.Type == GAME_MODEM || Session.Type == GAME_NULL_MODEM) return Send_Serial_Game_Message(text);
    SetupPacketClass packet;
    packet.Set_Command(NET_MESSAGE);
    packet.Set_Name(Session.Players[0]->Name);
    packet.Put_Text(setup::MESSAGE_TEXT, setup::MESSAGE_TEXT_SIZE, text);
    packet.Put8(setup::MESSAGE_COLOR, Session.Color);
    char title[SETUP_NAME_SIZE + 1] = {};
    std::memcpy(title, Session.GameTitle, SETUP_NAME_SIZE);
    packet.Put32(setup::MESSAGE_CRC, Compute_Name_CRC(title));
    bool sent = false;
    for (int i = 0; i < IpxManager.Num_Connections(); ++i) {
        const int id = IpxManager.Connection_ID(i);
        if (house_id != -1 && id != house_id) continue;
        const IPXAddressClass* address = IpxManager.Connection_Address(id);
        // The send stands before "|| sent" on purpose: the other way round, the first success
        // would short-circuit the rest and later players would get nothing.
        if (address != nullptr) sent = Send_Setup_Packet(packet, address) || sent;
    }
    return sent;
}

const char* Last_Game_Message() { return LastMessage; }

void Keep_Game_Message(const char* text) { std::snprintf(LastMessage, sizeof LastMessage, "%s", text); }

int32_t Game_Message_Ticks() { return Message_Ticks(); }

namespace {

// The house a chat line being typed goes to; -1 every other player.
int ChatTarget = -1;

constexpr int KEY_F1 = 0x1070;
// F1 to F5 start a line to one player; F6 is the map's key. Players
// beyond the fifth hear lines to all.
constexpr int CHAT_KEYS = 5;

}  // namespace

// True means the key was used up and is now 0; otherwise the caller may still act on it.
bool Game_Chat_Input(int& key)
{
    if (key == 0 || Session.Type < GAME_MODEM || Session.Type > GAME_INTERNET || Session.Players.Count() == 0) {
        return false;
    }
    const int color = Session.Color & 7;
    if (MessageList.Is_Editing()) {
        const int result = MessageList.Input(key);
        if (result == MessageListClass::INPUT_ENDED || result == MessageListClass::INPUT_OVERFLOWED) {
            // Text that ran over the edge goes out first, otherwise the edited line. The pointer
            // may lead into the overflow buffer, so that is emptied only after sending and
            // showing; left filled, it would be sent again in place of the next line.
            char* overflow = MessageList.Get_Overflow_Text();
            const char* text = overflow[0] != '\0' ? overflow : MessageList.Get_Edit_Text();
            char name[MPLAYER_NAME_MAX + 1] = {};
            std::memcpy(name, Session.Players[0]->Name, MPLAYER_NAME_MAX);
            Send_Game_Message(text, ChatTarget);
            MessageList.Add_Message(name, color, text, color, GAME_MESSAGE_STYLE, Message_Ticks());
            overflow[0] = '\0';
        }
        if (result != MessageListClass::INPUT_NONE) Map.Mark_For_Redraw(false);
        return key == 0;
    }
    char prefix[MPLAYER_NAME_MAX + 8];
    if (key == 0x100D) {
        ChatTarget = -1;
        std::snprintf(prefix, sizeof prefix, "To All:");
    } else if (key >= KEY_F1 && key < KEY_F1 + CHAT_KEYS &&
               key - KEY_F1 < IpxManager.Num_Connections()) {
        // The key's distance from F1 is the connection's index: 0x1072 gives 2 and needs at least
        // three connections, else the key is left alone.
        ChatTarget = IpxManager.Connection_ID(key - KEY_F1);
        const char* name = IpxManager.Connection_Name(ChatTarget);
        std::snprintf(prefix, sizeof prefix, "To %.11s:", name != nullptr ? name : "");
    } else {
        return false;
    }
    MessageList.Start_Edit(color, GAME_MESSAGE_STYLE, prefix, '_');
    Map.Mark_For_Redraw(false);
    key = 0;
    return true;
}
