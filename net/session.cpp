#include "net/session.h"

#include <cstring>
#include <vector>

#include "library/bytes.h"
#include "library/file.h"

uint16_t IPXSocket = 0x8813;

SessionClass::SessionClass()
{
    Clear_Scores();
}

void SessionClass::Free_Lists()
{
    for (int i = 0; i < Players.Count(); ++i) delete Players[i];
    Players.Clear();
}

// The internet results are not timed yet.
uint32_t Results_Timer_Elapsed() { return 0; }

void SessionClass::Clear_Scores()
{
    GamesPlayed = 0;
    NumScores = 0;
    ScoreGame = 0;
    LastWinner = 0;
    for (ScoreRecord& record : Score) {
        std::memset(record.Name, 0, sizeof(record.Name));
        record.Wins = 0;
        for (int32_t& score : record.GameScores) score = -1;
        record.Color = 0;
    }
}

namespace {

constexpr int NODE_NAME_OFFSET = 0;
constexpr int NODE_ADDRESS_OFFSET = 12;  // 10 bytes, the player's network address
constexpr int NODE_SIDE_OFFSET = 22;
constexpr int NODE_COLOR_OFFSET = 23;
constexpr int NODE_HOUSE_OFFSET = 24;
constexpr int NODE_TIME_OFFSET = 25;
static_assert(NODE_TIME_OFFSET + 4 == SessionClass::PLAYER_NODE_SIZE);
static_assert(MPLAYER_NAME_MAX == NODE_ADDRESS_OFFSET - NODE_NAME_OFFSET);

// The colours a player may have, and the houses a node may name (-1 none).
constexpr int NODE_COLORS = 8;
constexpr int NODE_HOUSES = 20;

void Encode_Node(const NodeNameType& node, uint8_t (&bytes)[SessionClass::PLAYER_NODE_SIZE])
{
    std::memset(bytes, 0, sizeof bytes);
    std::memcpy(bytes + NODE_NAME_OFFSET, node.Name, MPLAYER_NAME_MAX);
    bytes[NODE_SIDE_OFFSET] = uint8_t(node.Side);
    bytes[NODE_COLOR_OFFSET] = node.Color;
    bytes[NODE_HOUSE_OFFSET] = uint8_t(node.House);
    Put_U32(bytes, NODE_TIME_OFFSET, uint32_t(node.ProcessTime));
}

bool Decode_Node(const uint8_t* bytes, NodeNameType& node)
{
    std::memcpy(node.Name, bytes + NODE_NAME_OFFSET, MPLAYER_NAME_MAX);
    node.Name[MPLAYER_NAME_MAX - 1] = '\0';
    node.Side = int8_t(bytes[NODE_SIDE_OFFSET]);
    node.Color = bytes[NODE_COLOR_OFFSET];
    node.House = int8_t(bytes[NODE_HOUSE_OFFSET]);
    node.ProcessTime = int32_t(Get_U32(bytes, NODE_TIME_OFFSET));
    return node.Color < NODE_COLORS && node.House >= -1 && node.House < NODE_HOUSES;
}

}  // namespace

bool SessionClass::Write_Player_List(FileClass& file) const
{
    uint8_t block[PLAYER_LIST_FIXED_SIZE];
    block[0] = uint8_t(Type);
    block[1] = uint8_t(Protocol);
    Put_U32(block, 2, uint32_t(SendRate));
    block[6] = PreferredColor;
    block[7] = Color;
    block[8] = PlayerHouse;
    const int32_t words[] = {NumPlayers, Bases ? 1 : 0, Credits,   Gravlite,   Goodies ? 1 : 0,
                             AIPlayers,  UnitCount,     LocalDefeated, SavingGame, Players.Count()};
    static_assert(9 + 4 * int(sizeof words / sizeof words[0]) == PLAYER_LIST_FIXED_SIZE);
    for (size_t i = 0; i < sizeof words / sizeof words[0]; ++i) Put_U32(block, 9 + 4 * i, uint32_t(words[i]));
    bool whole = file.Write(block, sizeof block) == int(sizeof block);
    for (int i = 0; i < Players.Count(); ++i) {
        uint8_t node[PLAYER_NODE_SIZE];
        Encode_Node(*Players[i], node);
        whole = file.Write(node, sizeof node) == int(sizeof node) && whole;
    }
    return whole;
}

bool SessionClass::Read_Player_List(FileClass& file)
{
    uint8_t block[PLAYER_LIST_FIXED_SIZE];
    if (file.Read(block, sizeof block) != int(sizeof block)) return false;
    if (block[0] > GAME_SKIRMISH || block[1] > COMM_PROTOCOL_MULTI_E_COMP) return false;
    if (block[6] >= NODE_COLORS || block[7] >= NODE_COLORS) return false;
    auto word = [&block](int n) { return int32_t(Get_U32(block, 9 + 4 * size_t(n))); };
    const int32_t count = word(9);
    if (count > MAX_PLAYERS) return false;
    std::vector<NodeNameType> nodes(size_t(count > 0 ? count : 0));
    for (NodeNameType& node : nodes) {
        uint8_t bytes[PLAYER_NODE_SIZE];
        if (file.Read(bytes, sizeof bytes) != int(sizeof bytes) || !Decode_Node(bytes, node)) return false;
    }

    Type = GameType(block[0]);
    Protocol = block[1];
    SendRate = int32_t(Get_U32(block, 2));
    PreferredColor = block[6];
    Color = block[7];
    PlayerHouse = block[8];
    NumPlayers = word(0);
    Bases = word(1) != 0;
    Credits = word(2);
    Gravlite = word(3);
    Goodies = word(4) != 0;
    AIPlayers = word(5);
    UnitCount = word(6);
    LocalDefeated = word(7);
    SavingGame = word(8);
    for (int i = 0; i < Players.Count(); ++i) delete Players[i];
    Players.Clear();
    for (const NodeNameType& node : nodes) Players.Add(new NodeNameType(node));
    return true;
}
