// The session: how the game is played (single player or one of the
// multiplayer kinds) and the multiplayer state the shell reads each frame.
// Only what the shell's start-up and frame loop use is here so far; the
// multiplayer layer fills in the rest.
#pragma once

#include <cstdint>

#include "model/vector.h"

class FileClass;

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

// One line of the multiplayer score table.
struct ScoreRecord {
    char Name[MPLAYER_NAME_MAX];
    int32_t Wins;
    int32_t GameScores[4];  // -1 not played
    uint8_t Color;
};

// One player of a multiplayer game.
struct NodeNameType {
    char Name[MPLAYER_NAME_MAX] = {};
    uint8_t Color = 0;
    int8_t Side = 0;
    int8_t House = -1;  // the house type the player plays
    // Average ticks the player's machine takes for a frame; -1 not yet
    // reported.
    int32_t ProcessTime = -1;
};

class SessionClass {
public:
    SessionClass();

    void Init_Once() {}
    // Frees the scenario, phone and player lists.
    void Free_Lists();
    // The debug watch of the frame WatchFrame names: the objects it watches
    // are looked up and reported; with none watched there is nothing to do.
    void Find_Watched_Object() {}
    // Clears the score table: no games, every record unnamed.
    void Clear_Scores();

    // The session's part of a recording's header: the game's kind, timing
    // and options, then the players, each as a 29-byte node. Writing
    // answers whether every byte went out. Reading refuses a block that is
    // cut short, names an unknown game kind or protocol, more than eight
    // players, or a colour or house no game has; a refused block changes
    // nothing. A count of 0 or less reads no players.
    static constexpr int PLAYER_LIST_FIXED_SIZE = 49;
    static constexpr int PLAYER_NODE_SIZE = 29;
    bool Write_Player_List(FileClass& file) const;
    bool Read_Player_List(FileClass& file);

    GameType Type = GAME_NORMAL;
    int Protocol = COMM_PROTOCOL_SINGLE_NO_COMP;
    // The agreed frames a second of a multiplayer game.
    int FrameRate = 60;
    // The lead in frames a machine stamps its events ahead of its frame,
    // and (protocol 2) the frames between two sends.
    int MaxAhead = 5;
    int SendRate = 3;
    int PlayerSlots = MAX_PLAYERS;
    // The game's options: the players in the game, the computer players,
    // the starting money, whether houses start with a construction vehicle,
    // crates, and the starting units of each house.
    int NumPlayers = 0;
    int AIPlayers = 0;
    int Credits = 3000;
    bool Bases = true;
    bool Goodies = false;
    int UnitCount = 10;
    // The player's colour, as asked for and as in use (the colour choice
    // sets both), the side chosen (8 the allies, 9 the soviets), ore on the
    // map, and the multiplayer save under way.
    uint8_t PreferredColor = 0;
    uint8_t Color = 0;
    uint8_t PlayerHouse = 8;
    int32_t Gravlite = 0;
    int32_t SavingGame = 0;
    uint32_t LoadTicks = 0;
    uint32_t LoadFrames = 0;
    bool Record = false;
    bool Play = false;
    bool Attract = false;
    // A multiplayer game resumes from its saved game: its scenario is loaded
    // already and its random numbers go on from where they were.
    bool JustLoaded = false;
    FileClass* RecordFile = nullptr;
    // The frame the debug watch looks at; the largest value means none.
    uint32_t WatchFrame = 0xFFFFFFFFu;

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

    DynamicVectorClass<NodeNameType*> Players;
    // The name of the hosted game; a game's end forgets it.
    char GameTitle[MPLAYER_NAME_MAX] = {};

    ScoreRecord Score[MAX_PLAYERS];
    int32_t GamesPlayed = 0;
    int32_t NumScores = 0;
    int32_t ScoreGame = 0;
    // The score record of the last game's winner.
    int32_t LastWinner = 0;
    // The local player's house was defeated in this multiplayer game.
    int32_t LocalDefeated = 0;
};

extern SessionClass Session;

// System ticks on the stopwatch of an internet game's results; 0 while no
// results are being timed.
uint32_t Results_Timer_Elapsed();

// The IPX socket the network uses (the settings may move it).
extern uint16_t IPXSocket;
