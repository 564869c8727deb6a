#include "net/session.h"

#include <cstring>

uint16_t IPXSocket = 0x8813;

SessionClass::SessionClass()
{
    Clear_Scores();
}

void SessionClass::Clear_Scores()
{
    GamesPlayed = 0;
    NumScores = 0;
    ScoreGame = 0;
    for (ScoreRecord& record : Score) {
        std::memset(record.Name, 0, sizeof(record.Name));
        record.Wins = 0;
        for (int32_t& score : record.GameScores) score = -1;
        record.Color = 0;
    }
}
