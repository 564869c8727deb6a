// The houses' colours with the kit's data: in the first mission the
// player's and the enemy's vehicles, buildings and flags are drawn in
// their own schemes' colours, which the mission's palette tells apart, and
// the eight colours a multiplayer game hands out differ from each other;
// in-process on the headless display and the manual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "display/cell.h"
#include "display/display.h"
#include "houses/house.h"
#include "library/draw.h"
#include "library/palette.h"
#include "library/textwin.h"
#include "shell/init.h"
#include "shell/palettes.h"
#include "terrain/theater.h"
#include "net/session.h"
#include "platform/window.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shellfixture.h"
#include "ui/scheme.h"
#include "units/unit.h"

namespace {

// The first Allied mission begun as the game selection begins it, the
// hidden page as the draw page with window 0 over all of it.
class KitMission {
public:
    KitMission()
    {
        EXPECT_TRUE(Initialize_Game());
        Old = platform::Set_Message_Box_Hook([](const char*, const char*, unsigned) { return int(platform::IDYES); });
        Session.Type = GAME_NORMAL;
        CurrentScenario.IsToInherit = 0;
        CurrentScenario.CarriedMoney = 0;
        GameRunning = true;
        CurrentScenario.Set_Scenario_Name("SCG01EA.INI");
        Begun = Begin_Scenario(CurrentScenario.ScenarioFileName, false);
        for (int i = 0; i < WINDOW_FIELDS; ++i) SavedWindow[i] = TextWindowTable[0][i];
        TextWindowTable[0][WINDOWX] = 0;
        TextWindowTable[0][WINDOWY] = 0;
        TextWindowTable[0][WINDOWWIDTH] = 640;
        TextWindowTable[0][WINDOWHEIGHT] = 400;
        SavedPage = Set_Draw_Page(&HiddenPage);
    }
    ~KitMission()
    {
        Set_Draw_Page(SavedPage);
        for (int i = 0; i < WINDOW_FIELDS; ++i) TextWindowTable[0][i] = SavedWindow[i];
        Clear_Scenario();
        platform::Set_Message_Box_Hook(Old);
        GameRunning = false;
    }
    KitMission(const KitMission&) = delete;
    KitMission& operator=(const KitMission&) = delete;

    // The 96 x 96 pixels round (100, 100) after an object is drawn there
    // on a cleared page.
    std::vector<uint8_t> Drawn(const ObjectClass& object)
    {
        Clear_View_Locked(HiddenPage, 0);
        object.Draw_At(100, 100, 0);
        return Area();
    }
    std::vector<uint8_t> Area()
    {
        std::vector<uint8_t> pixels;
        HiddenPage.Lock();
        for (int y = 52; y < 148; ++y) {
            for (int x = 52; x < 148; ++x) pixels.push_back(uint8_t(Get_Pixel(HiddenPage, x, y)));
        }
        HiddenPage.Unlock();
        return pixels;
    }

    GameScreen Screen;
    bool Begun = false;
    platform::MessageBoxHook Old = nullptr;
    int32_t SavedWindow[WINDOW_FIELDS] = {};
    ViewPortClass* SavedPage = nullptr;
};

// How far apart two colours of the mission's palette look (squared
// distance of the 6-bit components).
int Apart(int a, int b)
{
    return GamePalette[a].Distance(GamePalette[b]);
}

// The same picture drawn for two houses: the pixels where the two differ
// are house-coloured ones, each the same art colour through one house's
// scheme and through the other's; they show plainly different colours;
// and there are enough of them to be seen.
void Expect_House_Coloured(const std::vector<uint8_t>& first, const HouseClass& one, const std::vector<uint8_t>& second,
                           const HouseClass& other, int at_least)
{
    const uint8_t* a = ColorSchemes[one.ColorScheme].RemapTable;
    const uint8_t* b = ColorSchemes[other.ColorScheme].RemapTable;
    ASSERT_EQ(first.size(), second.size());
    int differing = 0;
    int far_apart = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        if (first[i] == second[i]) continue;
        ++differing;
        bool same_art = false;
        for (int c = 0; c < 256 && !same_art; ++c) same_art = a[c] == first[i] && b[c] == second[i] && a[c] != c;
        EXPECT_TRUE(same_art) << "pixel " << i << ": " << int(first[i]) << " against " << int(second[i]);
        if (Apart(first[i], second[i]) >= 200) ++far_apart;
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GE(differing, at_least);
    EXPECT_EQ(far_apart, differing);
}

// Where the two pictures differ, the first shows blues and the second
// reds, each in more than one shade: the art's shading survives the remap.
void Expect_Blue_Against_Red(const std::vector<uint8_t>& blue, const std::vector<uint8_t>& red)
{
    std::set<int> blues, reds;
    for (size_t i = 0; i < blue.size() && i < red.size(); ++i) {
        if (blue[i] == red[i]) continue;
        blues.insert(blue[i]);
        reds.insert(red[i]);
    }
    EXPECT_GE(blues.size(), 2u);
    EXPECT_GE(reds.size(), 2u);
    for (int c : blues) {
        EXPECT_GT(GamePalette[c].Blue, GamePalette[c].Red) << "colour " << c;
        EXPECT_GT(GamePalette[c].Blue, GamePalette[c].Green) << "colour " << c;
    }
    for (int c : reds) {
        EXPECT_GT(GamePalette[c].Red, GamePalette[c].Blue) << "colour " << c;
        EXPECT_GT(GamePalette[c].Red, GamePalette[c].Green) << "colour " << c;
    }
}

}  // namespace

TEST(KitHouseColours, ThePlayerAndTheEnemyOfTheFirstMissionShowTheirOwnColours)
{
    KitMission mission;
    ASSERT_TRUE(mission.Begun);
    HouseClass* player = PlayerPtr;
    HouseClass* enemy = HouseClass::Find_By_Type(HOUSE_USSR);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemy, nullptr);
    // Greece's blue against the USSR's red: other schemes, other radar
    // colours.
    EXPECT_EQ(player->ColorScheme, 1);
    EXPECT_EQ(enemy->ColorScheme, 2);
    EXPECT_GE(Apart(ColorSchemes[player->ColorScheme].BrightColor, ColorSchemes[enemy->ColorScheme].BrightColor), 200);

    struct Case {
        const char* What;
        ObjectClass* Mine;
        ObjectClass* Theirs;
        int AtLeast;
    } cases[] = {
        {"a personnel carrier", new UnitClass(UNIT_APC, player->Type_Number()),
         new UnitClass(UNIT_APC, enemy->Type_Number()), 100},
        {"a construction yard", new BuildingClass(BUILDING_FACT, player->Type_Number()),
         new BuildingClass(BUILDING_FACT, enemy->Type_Number()), 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_NE(c.Mine, nullptr);
        ASSERT_NE(c.Theirs, nullptr);
        std::vector<uint8_t> mine = mission.Drawn(*c.Mine);
        std::vector<uint8_t> theirs = mission.Drawn(*c.Theirs);
        Expect_House_Coloured(mine, *player, theirs, *enemy, c.AtLeast);
        Expect_Blue_Against_Red(mine, theirs);
    }
    for (const Case& c : cases) {
        delete c.Mine;
        delete c.Theirs;
    }

    // The flag of a house flies in its colours.
    ASSERT_NE(FlagShapes, nullptr);
    std::vector<uint8_t> flags[2];
    const HouseClass* owners[2] = {player, enemy};
    for (int i = 0; i < 2; ++i) {
        Clear_View_Locked(HiddenPage, 0);
        HiddenPage.Lock();
        Draw_Shape_Centred(HiddenPage, FlagShapes, 0, 100, 100, owners[i]->Remap_Table(false, 1));
        HiddenPage.Unlock();
        flags[i] = mission.Area();
    }
    SCOPED_TRACE("the flag");
    Expect_House_Coloured(flags[0], *player, flags[1], *enemy, 40);
}

TEST(KitHouseColours, TheEightMultiplayerColoursDifferFromEachOther)
{
    KitMission mission;
    ASSERT_TRUE(mission.Begun);
    // A house-coloured body shade of the kit's art (ramp 80..95, light to
    // dark), through each of the schemes the players choose from.
    for (int shade : {83, 86, 89}) {
        for (int i = 0; i < 8; ++i) {
            for (int j = i + 1; j < 8; ++j) {
                int a = ColorSchemes[i].RemapTable[shade];
                int b = ColorSchemes[j].RemapTable[shade];
                EXPECT_GE(Apart(a, b), 100) << "schemes " << i << " and " << j << ", shade " << shade;
            }
        }
    }
}

TEST(KitHouseColours, TheHouseRampRunsLightToDarkAsTheSchemeRowsDo)
{
    KitMission mission;
    ASSERT_TRUE(mission.Begun);
    auto brightness = [](const RGBClass& c) { return int(c.Red) + c.Green + c.Blue; };
    // Colour 80 + k becomes column k of a scheme's row, and the first row
    // leaves them as they are.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(ColorSchemes[0].RemapTable[80 + k], 80 + k) << k;
    for (int theater = 0; theater < THEATER_COUNT; ++theater) {
        SCOPED_TRACE(theater);
        std::string name = std::string(Theaters[theater].Root) + ".PAL";
        int size = 0;
        const void* data = Game_Data_File(name.c_str(), &size);
        PaletteClass palette;
        ASSERT_TRUE(data != nullptr && Palette_From_Memory(data, size_t(size), palette));
        for (int scheme = 0; scheme < 8; ++scheme) {
            const uint8_t* remap = ColorSchemes[scheme].RemapTable;
            for (int k = 1; k < 16; ++k) {
                EXPECT_LE(brightness(palette[remap[80 + k]]), brightness(palette[remap[80 + k - 1]]))
                    << "scheme " << scheme << ", colour " << 80 + k;
            }
            EXPECT_GT(brightness(palette[remap[80]]), brightness(palette[remap[95]])) << "scheme " << scheme;
        }
    }
}
