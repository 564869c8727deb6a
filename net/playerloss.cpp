/*
 * Turns the house of a departed human over to the computer, putting up notices on the way, and
 * paints the box seen while late players are waited for. Player_Left works once for a house, since
 * it clears the IsHuman flag it tests first. Draw_Waiting_Box needs a call with first set at the
 * start of each wait: only then is the frame drawn and its place stored in Box.
 */
#include "net/playerloss.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "editor/mapedit.h"
#include "houses/house.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/font.h"
#include "net/ipxmgr.h"
#include "net/session.h"
#include "shell/rules.h"
#include "shell/textstring.h"
#include "ui/dialog.h"
#include "ui/msglist.h"
#include "ui/scheme.h"

namespace {

constexpr TextPrintStyle GAME_MESSAGE_STYLE = TextPrintStyle(0x4046);
constexpr TextPrintStyle BOX_STYLE = TextPrintStyle(278);

// The rules' message time (minutes, 8.8 fixed point) in ticks.
int32_t Message_Ticks() { return int32_t((uint32_t(Rules.MessageDelay.Raw()) * 900u + 128u) >> 8); }

void Add_Game_Notice(const char* text, int scheme)
{
    MessageList.Add_Message(nullptr, 0, text, scheme, GAME_MESSAGE_STYLE, Message_Ticks());
    Map.Mark_For_Redraw(false);
}

// The waiting box's place, kept between the calls of one wait.
struct WaitingBox {
    int X = 0;
    int Y = 0;
    int Width = 0;
} Box;

}  // namespace

void Player_Left(int house_id, int reason)
{
    HouseClass* house = HouseClass::Find_By_Type(house_id);
    if (house == nullptr || !house->IsHuman) return;
    // Copied before the house is renamed below, because the last notice still needs the old name.
    // The extra zeroed byte ends a name that fills all MPLAYER_NAME_MAX bytes.
    char name[MPLAYER_NAME_MAX + 1] = {};
    std::memcpy(name, house->PlayerName, MPLAYER_NAME_MAX);
    if (reason == 0 || reason == 1) {
        char line[MessageListClass::MAX_TEXT];
        Format_Text_Into(line, sizeof line, Text_String(reason == 1 ? 229 : 230), name);
        Add_Game_Notice(line, house->ColorScheme);
    }
    // The entry is found by name, ignoring case, so this must run before Set_Player_Name changes
    // the house's name. Only the first match is freed and removed.
    for (int i = 0; i < Session.Players.Count(); ++i) {
        if (strncasecmp(Session.Players[i]->Name, house->PlayerName, MPLAYER_NAME_MAX) != 0) continue;
        delete Session.Players[i];
        Session.Players.Delete_Index(i);
        break;
    }
    IpxManager.Delete_Connection(house_id);
    // From here a second call for this house returns at the top, so NumPlayers is not counted down
    // twice for one player.
    house->IsHuman = 0;
    house->IQ = Rules.MaxIQ;
    house->Set_Player_Name(Text_String(294));
    --Session.NumPlayers;
    if (Session.NumPlayers == 1) {
        char line[MessageListClass::MAX_TEXT];
        Format_Text_Into(line, sizeof line, Text_String(321), name);
        Add_Game_Notice(line, house->ColorScheme);
    }
}

void Draw_Waiting_Box(bool one_player, bool first, int connection_index, int seconds)
{
    char line1[96];
    char line2[64];
    const char* line3 = Text_String(320);
    if (one_player) {
        // A serial game's one other player is the second of the list.
        const bool serial = Session.Type == GAME_MODEM || Session.Type == GAME_NULL_MODEM;
        const char* name = serial ? (Session.Players.Count() > 1 ? Session.Players[1]->Name : nullptr)
                                  : IpxManager.Connection_Name(IpxManager.Connection_ID(connection_index));
        Format_Text_Into(line1, sizeof line1, Text_String(317), name != nullptr ? name : "");
    } else {
        std::snprintf(line1, sizeof line1, "%s", Text_String(318));
    }
    // One is added so that the last second still reads 1 and not 0.
    Format_Text_Into(line2, sizeof line2, Text_String(319), seconds + 1);
    Hide_Mouse_Cursor();
    Set_Draw_Page(&VisibleView);
    if (first) {
        Print_Text_Style(nullptr, 0, 0, nullptr, 0, BOX_STYLE);
        int widest = std::max({Font_Text_Width(line1), Font_Text_Width(line2), Font_Text_Width(line3)});
        // A widest line of 150 pixels gives a box 320 wide at X 160; from 310 pixels on the box
        // fills the 640-pixel screen and X is 0. Y is always 149.
        Box.Width = std::min(2 * widest + 20, 640);
        Box.X = 320 - Box.Width / 2;
        Box.Y = 200 - 102 / 2;
        Draw_Dialog_Frame(Box.X, Box.Y, Box.Width, 102);
        Print_Text_Style(line1, 320, Box.Y + 20, GadgetScheme, 0, BOX_STYLE);
        Print_Text_Style(line3, 320, Box.Y + 68, GadgetScheme, 0, BOX_STYLE);
    }
    Print_Text_Style(line2, 320, Box.Y + 44, GadgetScheme, 12, BOX_STYLE);
    Show_Mouse_Cursor();
}
