// How a house leaves the game: destroyed when its dying mark comes due,
// defeated in a multiplayer game when it has nothing left, and the
// session's score table that remembers the games of a multiplayer session.
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "library/buffer.h"
#include "library/draw.h"
#include "net/netplay.h"
#include "net/session.h"
#include "shell/format.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/special.h"
#include "shell/textstring.h"
#include "ui/msglist.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

// "%s has been defeated.": the defeated player's name.
constexpr int TXT_PLAYER_DEFEATED = 231;
constexpr uint32_t DEFEAT_MESSAGE_STYLE = 0x4046;
constexpr int DESTROY_BLOWS = 6;
constexpr int WARHEAD_HIGH_EXPLOSIVE = 1;

uint32_t Minutes_To_Frames(FixedClass minutes)
{
    return (uint32_t(minutes.Raw()) * 900u + 128u) >> 8;
}

// Whether the object is still in its place in the heap's active list: one
// that was deleted has left it, and the one after it has moved up.
template <class T>
bool Still_There(const TypedHeapClass<T>& heap, int index, const T* object)
{
    return index < heap.Count() && heap.Active_Ptr(index) == object;
}

// Every object of the house in the heap that is on the map takes blows of
// its whole strength while it lives, up to a number of them; with
// delete_survivor, one that still stands after them is deleted. The warhead
// of each blow comes from the pick.
template <class T, class Warhead>
void Destroy_Each(TypedHeapClass<T>& heap, const HouseClass* house, int blows, bool delete_survivor, Warhead warhead)
{
    for (int index = 0; index < heap.Count(); ++index) {
        T* object = heap.Active_Ptr(index);
        if (!object->IsActive || object->House != house || object->IsInLimbo) continue;
        for (int blow = 0; blow < blows && Still_There(heap, index, object) && object->Strength > 0; ++blow) {
            int damage = object->Strength;
            object->Take_Damage(damage, 0, warhead(), nullptr, true);
        }
        if (delete_survivor && Still_There(heap, index, object) && object->Strength > 0) delete object;
        if (!Still_There(heap, index, object)) --index;
    }
}

int High_Explosive()
{
    return WARHEAD_HIGH_EXPLOSIVE;
}

// The colour the local player's messages are shown in: the one the
// session gave the player, the house's own before a player list exists.
int Local_Player_Color(const HouseClass& house)
{
    if (Session.Players.Count() > 0 && Session.Players[0] != nullptr) return Session.Players[0]->Color;
    return house.ColorScheme;
}

// The record of the score table whose history ends in the longest run of
// games not played; the first such on ties, the first when none ends so.
// Records another house of this game already took are passed over.
int Least_Used_Record(const bool (&taken)[MAX_PLAYERS])
{
    int best = -1;
    int best_run = 0;
    for (int record = 0; record < MAX_PLAYERS; ++record) {
        if (taken[record]) continue;
        if (best < 0) best = record;
        int run = 0;
        for (int game = 3; game >= 0 && Session.Score[record].GameScores[game] == -1; --game) ++run;
        if (run > best_run) {
            best = record;
            best_run = run;
        }
    }
    return best;
}

}  // namespace

void HouseClass::Destroy_All()
{
    GAME_ASSERT(IsActive);
    Destroy_Each(Units, this, DESTROY_BLOWS, true, High_Explosive);
    Destroy_Each(Aircraft, this, 1, false, High_Explosive);
    Destroy_Each(Vessels, this, 1, false, High_Explosive);
    Destroy_Each(Buildings, this, DESTROY_BLOWS, true, High_Explosive);
    Destroy_Each(Infantry, this, DESTROY_BLOWS, true, [] { return CurrentScenario.SyncRandom(0, 3); });
}

void HouseClass::Multiplayer_Defeat()
{
    GAME_ASSERT(IsActive);
    IsDefeated = 1;
    if ((SpecialFlags & SPECIAL_CAPTURE_THE_FLAG) && (FlagCarrier != TARGET_NONE || FlagCell != 0)) {
        Flag_Remove(FlagCarrier, true);
    }

    const int timeout = int(Minutes_To_Frames(Rules.MessageDelay));
    const std::string line = Format_Text(Text_String(TXT_PLAYER_DEFEATED), static_cast<const char*>(PlayerName));
    if (this == PlayerPtr) {
        // The defeated player watches the rest of the game with the whole
        // map shown.
        Session.LocalDefeated = 1;
        ShowWholeMap = true;
        Clear_View_Locked(HiddenView, 0);
        Map.Mark_For_Redraw(true);
        MessageList.Add_Message(nullptr, 0, line.c_str(), Local_Player_Color(*this), DEFEAT_MESSAGE_STYLE, timeout);
    } else if (IsHuman) {
        MessageList.Add_Message(nullptr, 0, line.c_str(), ColorScheme, DEFEAT_MESSAGE_STYLE, timeout);
    }
    Map.Mark_For_Redraw(true);

    // Who is left: the multiplayer houses not defeated, and the people
    // among them. Survivors that are all allies of each other are one side.
    HouseClass* survivors[HOUSE_COUNT] = {};
    int count = 0;
    int humans = 0;
    const int limit = Session.PlayerSlots < MAX_PLAYERS ? Session.PlayerSlots : MAX_PLAYERS;
    for (int slot = 0; slot < limit; ++slot) {
        HouseClass* house = Find_By_Type(HOUSE_MULTI1 + slot);
        if (house == nullptr || house->IsDefeated) continue;
        survivors[count++] = house;
        if (house->IsHuman) ++humans;
    }
    bool one_side = count > 1;
    for (int a = 0; a < count && one_side; ++a) {
        for (int b = 0; b < count && one_side; ++b) {
            if (a != b && !survivors[a]->Is_Ally(survivors[b])) one_side = false;
        }
    }
    if (one_side) count = 1;

    // The game ends once: a house falling later in the same frame does not
    // score the game a second time. It ends when one side is left, or when
    // the last person in it has just fallen; a game of computer houses
    // alone (whose country houses, owning nothing, all fall on the first
    // frame) plays on to its last side.
    if ((count == 1 || (humans == 0 && IsHuman)) && !PlayerWins && !PlayerLoses) {
        if (PlayerPtr != nullptr && !PlayerPtr->IsDefeated) {
            PlayerWins = true;
        } else {
            PlayerLoses = true;
        }
        Tally_Score();
        // A network game is over for this machine: nobody is left to play
        // with.
        if (Session.Type == GAME_IPX || Session.Type == GAME_INTERNET) {
            Delete_Game_Connections();
            Session.NumPlayers = 0;
        }
    }
    // The screen is marked to be drawn whole, which the next frame's drawing
    // does; only when the game ends with this frame is it drawn here, since
    // the end follows the frame's logic with no drawing between.
    if (PlayerWins || PlayerLoses || PlayerRestarts) Map.Render();
}

void HouseClass::Tally_Score()
{
    const bool column = Session.ScoreGame >= 0 && Session.ScoreGame < 4;
    // Each house of the game has a row of its own: two players of one name
    // (both "Noname") are two rows. A row is found by the player's name,
    // the one in the house's colour first, since a player keeps a colour
    // from game to game.
    bool taken[MAX_PLAYERS] = {};
    for (int type = 0; type < HOUSE_COUNT; ++type) {
        const HouseClass* house = Find_By_Type(type);
        if (house == nullptr || !house->IsHuman) continue;
        int record = -1;
        for (int pass = 0; pass < 2 && record == -1; ++pass) {
            for (int i = 0; i < Session.NumScores && i < MAX_PLAYERS; ++i) {
                if (taken[i] || (pass == 0 && Session.Score[i].Color != house->ColorScheme)) continue;
                if (strncasecmp(Session.Score[i].Name, house->PlayerName, MPLAYER_NAME_MAX) == 0) {
                    record = i;
                    break;
                }
            }
        }
        if (record == -1) {
            if (Session.NumScores < MAX_PLAYERS) {
                record = Session.NumScores < 0 ? 0 : Session.NumScores;
                Session.NumScores = record + 1;
            } else {
                record = Least_Used_Record(taken);
                if (record < 0) continue;
            }
            ScoreRecord& fresh = Session.Score[record];
            fresh.Wins = 0;
            std::memset(fresh.Name, 0, sizeof(fresh.Name));
            std::snprintf(fresh.Name, sizeof(fresh.Name), "%.*s", int(sizeof(fresh.Name) - 1), house->PlayerName);
            for (int32_t& kills : fresh.GameScores) kills = -1;
        }
        taken[record] = true;
        ScoreRecord& score = Session.Score[record];
        score.Color = house->ColorScheme;
        if (!house->IsDefeated) {
            ++score.Wins;
            Session.LastWinner = record;
        }
        if (!column) continue;
        // The kills of a long game wrap like the counters they come from.
        uint32_t kills = 0;
        for (int victim = 0; victim < HOUSE_COUNT; ++victim) {
            kills += uint32_t(house->UnitsDestroyed[victim]) + uint32_t(house->BuildingsDestroyed[victim]);
        }
        score.GameScores[Session.ScoreGame] = int32_t(kills);
    }
}
