// The session: what kind of game is played and everything about it that is
// not the map or its objects: the player's multiplayer identity and
// preferences, the agreed options and timing, the games, players and chat
// partners heard on the network, the scenarios a host may offer, the serial
// settings and phone book, the recording, and the debug watch. It reads and
// writes its part of "VANTREL.INI", of multiplayer saved games and of
// recordings, and makes the connections to the players of a network game.
#pragma once

#include <cstdint>

#include "model/vector.h"
#include "net/ipxaddr.h"

class FileClass;
class PipeClass;
class StrawClass;

// Session types.
enum GameType : uint8_t {
    GAME_NORMAL = 0,
    GAME_MODEM = 1,
    GAME_NULL_MODEM = 2,
    GAME_IPX = 3,
    GAME_INTERNET = 4,
    GAME_SKIRMISH = 5,
};

// Frame-sync protocols; 2 paces each frame by the agreed frame rate.
constexpr int COMM_PROTOCOL_SINGLE_NO_COMP = 0;
constexpr int COMM_PROTOCOL_SINGLE_E_COMP = 1;
constexpr int COMM_PROTOCOL_MULTI_E_COMP = 2;

constexpr int MAX_PLAYERS = 8;
constexpr int MPLAYER_NAME_MAX = 12;

// The player colours: a colour outside the eight is taken as the nearest of
// them wherever it picks a colour scheme or a house.
constexpr int PLAYER_COLOR_COUNT = 8;
constexpr int Held_Color(int color)
{
    return color < 0 ? 0 : color >= PLAYER_COLOR_COUNT ? PLAYER_COLOR_COUNT - 1 : color;
}

// One line of the multiplayer score table.
struct ScoreRecord {
    char Name[MPLAYER_NAME_MAX];
    int32_t Wins;
    int32_t GameScores[4];  // -1 not played
    uint8_t Color;
};

// One player, game or chat partner heard on the network: 29 bytes as
// recordings store it. In the player list the last seven bytes are the side,
// colour, house (Multi1..Multi8, also the connection id; -1 none) and, once
// the game runs, the ticks the player's machine takes for a frame (-1 not yet
// reported); the game and chat lists use them otherwise (net/netsetup.h).
#pragma pack(push, 1)
struct NetNode {
    char Name[MPLAYER_NAME_MAX] = {};
    IPXAddressClass Address;
    uint8_t Side = 0;
    uint8_t Color = 0;
    int8_t HouseID = -1;
    int32_t LastHeard = -1;
};
#pragma pack(pop)
static_assert(sizeof(NetNode) == 29);

// A scenario a host may offer.
struct ScenarioDescription {
    char Description[44] = {};
    char FileName[512] = {};
    char Digest[32] = {};
    // Each copy is cut at its size, with a terminating zero.
    void Set(const char* description, const char* file_name, const char* digest);
};
static_assert(sizeof(ScenarioDescription) == 588);

// The serial port settings, also the head of a phone book entry.
#pragma pack(push, 1)
struct SerialSettingsRecord {
    int32_t Port = 0x2F8;
    int32_t IRQ = 3;
    int32_t Baud = 9600;
    uint8_t DialMethod = 0;  // 0 tone, 1 pulse
    int32_t InitStringIndex = 0;
    int32_t CallWaitStringIndex = 0;
    char CallWaitString[16] = {};
};
struct PhoneEntry {
    SerialSettingsRecord Settings;
    char Name[21] = {};
    char Number[21] = {};
};
#pragma pack(pop)
static_assert(sizeof(SerialSettingsRecord) == 37);
static_assert(sizeof(PhoneEntry) == 79);

constexpr int INIT_STRING_MAX = 41;
struct InitString {
    char Text[INIT_STRING_MAX] = {};
};

constexpr int PLAYER_LIST_HEADER_SIZE = 49;

// The size of a set-up packet (net/netsetup.h) and of an event packet.
constexpr int SETUP_PACKET_SIZE = 133;
constexpr int EVENT_PACKET_SIZE = 520;

// A list that owns what its entries point to: freed with it, or with
// Free. A session assigned over another takes its entries along.
template <class T>
class OwningListClass : public DynamicVectorClass<T*> {
public:
    OwningListClass() = default;
    ~OwningListClass() override { Free(); }
    OwningListClass(const OwningListClass&) = delete;
    OwningListClass& operator=(const OwningListClass&) = delete;
    OwningListClass& operator=(OwningListClass&& other)
    {
        if (this != &other) {
            Free();
            DynamicVectorClass<T*>::operator=(static_cast<const DynamicVectorClass<T*>&>(other));
            other.Delete_All();
            other.Clear();
        }
        return *this;
    }
    void Free()
    {
        for (int i = 0; i < this->Count(); ++i) delete (*this)[i];
        this->Clear();
    }
};

class SessionClass {
public:
    SessionClass();

    // Once at game initialisation: the settings, the scenario list, the
    // machine value.
    void Init_Once();
    void Read_Settings();
    void Write_Settings();
    void Read_Scenario_Descriptions();
    // Frees the scenario, init string and phone lists, and the player, game
    // and chat lists.
    void Free_Lists();
    // The debug watch of the frame WatchFrame names: finds the object at
    // WatchCoord or WatchAddress, first in every heap, then in its own.
    void Find_Watched_Object();
    // Clears the score table: no games, every record unnamed.
    void Clear_Scores();
    // IPX and internet games: a connection to every other player of the
    // list. False for other games, or at the first player whose house does
    // not carry the player's name.
    bool Connect_Players();
    // The local player's house is the first human one of the multiplayer
    // houses.
    bool Is_First_Human_House() const;

    // The session's part of a multiplayer saved game: 39 bytes. Loading
    // fails, changing nothing, when the straw runs short.
    bool Save(PipeClass& pipe) const;
    bool Load(StrawClass& straw);

    // The address directed set-up packets go through when the destination
    // network is given ("-DESTNET").
    IPXAddressClass Bridge_Address() const;

    // The machine value: the time, the free space and the search path
    // (and the process, so that instances on one machine differ).
    static uint32_t Compute_Unique_ID();

    // The session's part of a recording's header (its fifth word the count
    // of computer players, which a played-back game needs to make the same
    // houses; the saved game's part keeps whether there are any): the game's kind, timing
    // and options, then the players, each as a 29-byte node. Writing
    // answers whether every byte went out. Reading refuses a block that is
    // cut short, names an unknown game kind or protocol, more than eight
    // players, or a colour or house no game has; a refused block changes
    // nothing. A count of 0 or less reads no players.
    static constexpr int PLAYER_LIST_FIXED_SIZE = PLAYER_LIST_HEADER_SIZE;
    static constexpr int PLAYER_NODE_SIZE = 29;
    bool Write_Player_List(FileClass& file) const;
    bool Read_Player_List(FileClass& file);

    GameType Type = GAME_NORMAL;
    int Protocol = COMM_PROTOCOL_SINGLE_NO_COMP;
    int ScenarioSlot = 0;
    // The agreed frames a second of a multiplayer game.
    int FrameRate = 60;
    // The lead in frames a machine stamps its events ahead of its frame,
    // and (protocol 2) the frames between two sends.
    int MaxAhead = 5;
    int SendRate = 3;
    // The multiplayer houses (Multi1..Multi8) a game can have.
    int PlayerSlots = MAX_PLAYERS;
    // The game's options: the players in the game, the computer players,
    // the starting money, whether houses start with a construction vehicle,
    // ore on the map, crates, whether computer players take part, and the
    // starting units of each house.
    int NumPlayers = 0;
    int AIPlayers = 0;
    int Credits = 3000;
    bool Bases = true;
    int32_t Gravlite = 0;
    bool Goodies = false;
    int32_t AIEnabled = 0;
    int UnitCount = 10;
    // The scenario the start settings name.
    char Scenario[44] = {};
    uint32_t MachineID = 0;
    // The player's name, the colour asked for and the one in use, the side.
    char Handle[MPLAYER_NAME_MAX] = {};
    uint8_t PreferredColor = 0;
    uint8_t Color = 0;
    uint8_t PlayerHouse = 8;
    uint32_t LoadTicks = 0;
    uint32_t LoadFrames = 0;
    bool Record = false;
    bool Play = false;
    bool Attract = false;
    // A multiplayer game resumes from its saved game: its scenario is loaded
    // already and its random numbers go on from where they were.
    bool JustLoaded = false;
    // Set while a game is saved because a player's link was lost: the
    // machines that load it start from the saved state without comparing.
    bool SavingOnLoss = false;
    // Set while the multiplayer save writes the game.
    int32_t SavingGame = 0;
    FileClass* RecordFile = nullptr;

    OwningListClass<ScenarioDescription> ScenarioList;
    // What a host announced of its scenario, the host's address, and the
    // players that asked for the file.
    char ScenarioFileName[512] = {};
    char ScenarioDigest[32] = {};
    int32_t ScenarioFileLength = 0;
    IPXAddressClass HostAddress;
    int32_t FileRequesters[MAX_PLAYERS] = {};
    int32_t FileRequesterCount = 0;

    // The debug watch: the frame it starts at (the largest value means
    // never), and what it looks for and found.
    uint32_t WatchFrame = 0xFFFFFFFFu;
    uint8_t WatchKind = 0;
    const void* WatchObject = nullptr;
    int32_t WatchCoord = 0;
    const void* WatchAddress = nullptr;
    int32_t WatchCell = 0;
    int32_t CheckHeap = 0;

    // The destination network of the settings file: four network bytes,
    // the broadcast node, and whether it was given.
    uint8_t DestNet[4] = {};
    uint8_t DestNode[6] = {};
    bool DestNetPresent = false;
    // "-STEALTH": the game answers no queries, so its players' names stay
    // hidden. "-MESSAGES" clears Protected: messages from players outside
    // this game are shown too.
    bool Stealth = false;
    bool Protected = true;
    // The hosted game takes players.
    int32_t GameOpen = 0;

    // The players (entry 0 the local player), the games heard of (entry 0
    // the lobby) and the chat partners (entry 0 the local player).
    OwningListClass<NetNode> Players;
    OwningListClass<NetNode> GameList;
    OwningListClass<NetNode> ChatList;
    // The name of the hosted or joined game; a game's end forgets it.
    char GameTitle[MPLAYER_NAME_MAX] = {};

    // The last set-up packet received, its sender and product id.
    uint8_t SetupPacket[SETUP_PACKET_SIZE] = {};
    int32_t SetupPacketLength = 0;
    IPXAddressClass SetupSender;
    uint16_t SetupProductID = 0;
    uint8_t EventPacket[EVENT_PACKET_SIZE] = {};
    int32_t EventPacketSize = EVENT_PACKET_SIZE;

    // The serial settings, how the link was made, the phone book and the
    // modem's init strings.
    uint32_t ModemServiceOn : 1;
    int32_t PhoneIndex = 0;
    SerialSettingsRecord SerialSettings;
    uint8_t SerialRole = 0;
    OwningListClass<PhoneEntry> PhoneBook;
    OwningListClass<InitString> InitStrings;

    ScoreRecord Score[MAX_PLAYERS];
    int32_t GamesPlayed = 0;
    int32_t NumScores = 0;
    int32_t ScoreGame = 0;
    // The score record of the last game's winner.
    int32_t LastWinner = 0;
    // The local player's house was defeated in this multiplayer game.
    int32_t LocalDefeated = 0;

private:
    void Free_Settings_Lists();
    void Read_Missions(FileClass& file);
};

extern SessionClass Session;

// The IPX socket the network uses (the settings may move it).
extern uint16_t IPXSocket;
