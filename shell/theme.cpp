#include "shell/theme.h"

#include <cstring>

#include "model/names.h"
#include "shell/textstring.h"


namespace {

struct ThemeRow {
    const char* BaseName;
    int Title;  // text number
};

const ThemeRow ThemeTable[THEME_COUNT] = {
    {"BIGF226M", 435}, {"CRUS226M", 436}, {"FAC1226M", 437}, {"FAC2226M", 438}, {"HELL226M", 439},
    {"RUN1226M", 440}, {"SMSH226M", 441}, {"TREN226M", 442}, {"WORK226M", 443}, {"AWAIT", 444},
    {"DENSE_R", 445}, {"FOGGER1A", 447}, {"MUD1A", 448}, {"RADIO2", 449}, {"ROLLOUT", 450},
    {"SNAKE", 451}, {"TERMINAT", 452}, {"TWIN", 453}, {"VECTOR1A", 454}, {"MAP", 446},
    {"SCORE", 475}, {"INTRO", 478},
};

}  // namespace

int ThemeClass::Theme_By_Name(const char* name) const
{
    if (name == nullptr || name[0] == '\0') {
        return THEME_NONE;
    }
    for (int theme = 0; theme < THEME_COUNT; ++theme) {
        if (Same_Name(ThemeTable[theme].BaseName, name)) {
            return theme;
        }
    }
    for (int theme = 0; theme < THEME_COUNT; ++theme) {
        const char* title = Full_Name(theme);
        if (title != nullptr && std::strstr(title, name) != nullptr) {
            return theme;
        }
    }
    return THEME_NONE;
}

const char* ThemeClass::Base_Name(int theme) const
{
    return theme >= 0 && theme < THEME_COUNT ? ThemeTable[theme].BaseName : "No theme";
}

const char* ThemeClass::Full_Name(int theme) const
{
    return theme >= 0 && theme < THEME_COUNT ? Text_String(ThemeTable[theme].Title) : nullptr;
}

void ThemeClass::Set_Theme_Limits(int theme, int scenario, uint32_t owners)
{
    if (theme < 0 || theme >= THEME_COUNT) return;
    Scenario[theme] = scenario;
    Owners[theme] = owners;
    LimitsSet[theme] = true;
}

int ThemeClass::Theme_Scenario(int theme) const
{
    if (theme < 0 || theme >= THEME_COUNT) return 0;
    return LimitsSet[theme] ? Scenario[theme] : 1;
}

uint32_t ThemeClass::Theme_Owners(int theme) const
{
    if (theme < 0 || theme >= THEME_COUNT) return 0;
    return LimitsSet[theme] ? Owners[theme] : 0xFFFFFu;
}

void ThemeClass::Queue_Theme(int theme)
{
    // A request to pick one gives way to a theme already waiting.
    if (theme == -2 && Pending != THEME_NONE) return;
    Pending = theme;
}

void ThemeClass::Stop()
{
    Current = THEME_NONE;
}

void ThemeClass::Suspend()
{
    if (Current != THEME_NONE) Pending = Current;
    Current = THEME_NONE;
}
