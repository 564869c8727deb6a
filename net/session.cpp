#include "net/session.h"

#include <algorithm>
#include <cstring>

#include "model/ini.h"
#include "model/qvfile.h"
#include "shell/startup.h"

namespace {

constexpr const char* MULTIPLAYER = "MultiPlayer";

void Copy_Text(char* out, size_t size, const char* text)
{
    if (size == 0) return;
    if (text == nullptr) text = "";
    size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(out, text, length);
    std::memset(out + length, 0, size - length);
}

}  // namespace

void ScenarioDescription::Set(const char* description, const char* file_name, const char* digest)
{
    Copy_Text(Description, sizeof(Description), description);
    Copy_Text(FileName, sizeof(FileName), file_name);
    Copy_Text(Digest, sizeof(Digest), digest);
}

uint16_t IPXSocket = 0x8813;

SessionClass::SessionClass()
{
    Clear_Scores();
}

void SessionClass::Init_Once()
{
    Read_Settings();
    Read_Scenario_Descriptions();
}

void SessionClass::Read_Settings()
{
    QVFileClass file(SettingsFileName);
    INIClass ini;
    if (!file.Exists() || !ini.Load(file)) return;
    char text[130];
    ini.Get_String(MULTIPLAYER, "Handle", "Noname", text, sizeof(text));
    Copy_Text(Handle, sizeof(Handle), text);
    PreferredColor = uint8_t(ini.Get_Int(MULTIPLAYER, "Color", 0));
    PlayerHouse = uint8_t(ini.Get_Int(MULTIPLAYER, "Side", 8));
}

void SessionClass::Write_Settings()
{
    QVFileClass file(SettingsFileName);
    INIClass ini;
    if (file.Exists()) ini.Load(file);
    ini.Put_Int(MULTIPLAYER, "Color", PreferredColor);
    ini.Put_Int(MULTIPLAYER, "Side", PlayerHouse);
    char handle[MPLAYER_NAME_MAX + 1] = {};
    Copy_Text(handle, sizeof(handle), Handle);
    ini.Put_String(MULTIPLAYER, "Handle", handle);
    ini.Save(file);
}

void SessionClass::Read_Scenario_Descriptions()
{
    for (int i = 0; i < ScenarioList.Count(); ++i) delete ScenarioList[i];
    ScenarioList.Clear();
    QVFileClass official("MISSIONS.PKT");
    INIClass ini;
    if (!official.Exists() || !ini.Load(official)) return;
    int count = ini.Entry_Count("Missions");
    for (int i = 0; i < count; ++i) {
        const char* key = ini.Get_Entry("Missions", i);
        if (key == nullptr) continue;
        char description[129];
        ini.Get_String("Missions", key, "", description, sizeof(description));
        auto* entry = new ScenarioDescription;
        entry->Set(description, key, "");
        ScenarioList.Add(entry);
    }
}

void SessionClass::Free_Lists()
{
    for (int i = 0; i < ScenarioList.Count(); ++i) delete ScenarioList[i];
    ScenarioList.Clear();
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
