#include "net/session.h"

#include <cstring>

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
