// Placeholder until the player-loss handling lands: the player's house goes
// to the computer and the connection is deleted; the waiting box shows the
// seconds left. Notices and the full box come with it.
#include "net/playerloss.h"

#include <cstring>
#include <strings.h>

#include "houses/house.h"
#include "net/ipxmgr.h"
#include "net/session.h"
#include "shell/rules.h"
#include "ui/dialog.h"

void Player_Left(int house_type, int reason)
{
    (void)reason;
    HouseClass* house = HouseClass::Find_By_Type(house_type);
    if (house == nullptr || !house->IsHuman) return;
    for (int i = 0; i < Session.Players.Count(); ++i) {
        NetNode* node = Session.Players[i];
        if (node != nullptr && strncasecmp(node->Name, house->PlayerName, MPLAYER_NAME_MAX) == 0) {
            delete node;
            Session.Players.Delete_Index(i);
            break;
        }
    }
    IpxManager.Delete_Connection(house_type);
    house->IsHuman = 0;
    house->IQ = Rules.MaxIQ;
    --Session.NumPlayers;
}

void Draw_Waiting_Box(bool one_player, bool first_call, int index, int seconds)
{
    (void)one_player;
    (void)index;
    constexpr int WIDTH = 300;
    constexpr int HEIGHT = 102;
    const int x = 320 - WIDTH / 2;
    const int y = 200 - HEIGHT / 2;
    if (first_call) Draw_Dialog_Frame(x, y, WIDTH, HEIGHT);
    Print_Text_Number(319, 320, y + 44, nullptr, 12, TextPrintStyle(278), seconds + 1);
}
