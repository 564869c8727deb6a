// The sidebar: icons added and dropped, the strips scrolling, clicks on
// icons becoming production events with their speech, the buttons' modes,
// and the layer's part of the saved map record with its load checks.
#include <gtest/gtest.h>

#include <string>

#include "display/sidebar.h"
#include "display/sidebarfixture.h"
#include "houses/factory.h"
#include "model/logic.h"
#include "model/saveload.h"
#include "model/technotype.h"
#include "shell/scenario.h"
#include "shell/shapedraw.h"

namespace {

constexpr int POWR = 17, WEAP = 2, FACT = 11, E1 = 0;

using Sidebar = SidebarWorld;

// Where an icon's button lies on the screen.
int Icon_X(int column) { return column == 0 ? 496 + 30 : 566 + 30; }
int Icon_Y(int row) { return 180 + 48 * row + 20; }

TEST_F(Sidebar, AnIconIsAddedOnceAndAnnouncedOutsideScenarioSetUp)
{
    EXPECT_TRUE(Map.Add(RTTI_BUILDINGTYPE, POWR));
    EXPECT_EQ(Spoken(), Speech("NEWOPT1"));
    EXPECT_FALSE(Map.Add(RTTI_BUILDINGTYPE, POWR));
    EXPECT_EQ(Spoken(), VOX_NONE);
    EXPECT_EQ(Map.Column[0].BuildableCount, 1);

    ScenarioInitDepth = 1;
    EXPECT_TRUE(Map.Add(RTTI_UNITTYPE, 0));
    EXPECT_TRUE(Map.Add(RTTI_SPECIAL, 0));
    ScenarioInitDepth = 0;
    EXPECT_TRUE(Map.Add(RTTI_INFANTRYTYPE, E1));
    EXPECT_EQ(Spoken(), Speech("NEWOPT1"));
    EXPECT_TRUE(Map.Add(RTTI_SPECIAL, 1));
    EXPECT_EQ(Spoken(), VOX_NONE) << "special weapons come without a word";
    EXPECT_EQ(Map.Column[1].BuildableCount, 4);

    // Nothing to show or build: a weapon past the table, a type that does
    // not exist, a negative id.
    EXPECT_FALSE(Map.Add(RTTI_SPECIAL, 9));
    EXPECT_FALSE(Map.Add(RTTI_UNITTYPE, 999));
    EXPECT_FALSE(Map.Add(RTTI_BUILDINGTYPE, -1));
    EXPECT_EQ(Map.Column[1].BuildableCount, 4);

    // A full strip takes no more.
    for (int type = 0; type < 80; ++type) Map.Add(RTTI_BUILDINGTYPE, type);
    EXPECT_EQ(Map.Column[0].BuildableCount, STRIP_MAX_BUILDABLES);
    EXPECT_FALSE(Map.Add(RTTI_BUILDINGTYPE, 81));
}

TEST_F(Sidebar, AStripScrollsInTwoFrameStepsOnlyWithMoreThanFourIcons)
{
    StripClass& strip = Map.Column[0];
    for (int type : {0, 1, 2, 3}) Map.Add(RTTI_BUILDINGTYPE, type);
    EXPECT_FALSE(strip.Scroll(false));
    EXPECT_FALSE(strip.Scroll(true));
    EXPECT_FALSE(Map.Scroll_Strips(false, -1));

    Map.Add(RTTI_BUILDINGTYPE, 4);
    Map.Add(RTTI_BUILDINGTYPE, 5);
    EXPECT_TRUE(Map.Scroll_Strips(false, 0));
    int key = 0;
    strip.AI(key, 0, 0);
    EXPECT_TRUE(strip.IsScrolling);
    EXPECT_EQ(strip.Slid, 12);
    EXPECT_EQ(strip.TopIndex, 0);
    strip.AI(key, 0, 0);
    EXPECT_FALSE(strip.IsScrolling);
    EXPECT_EQ(strip.TopIndex, 1);

    // The down button's key asks for the next step; past the end it cannot.
    key = STRIP_DOWN_ID | CONTROL_KEY_BIT;
    strip.AI(key, 0, 0);
    key = 0;
    strip.AI(key, 0, 0);
    EXPECT_EQ(strip.TopIndex, 2);
    EXPECT_FALSE(strip.Scroll(false));

    // Upwards the top row changes at once and slides in.
    EXPECT_TRUE(strip.Scroll(true));
    strip.AI(key, 0, 0);
    EXPECT_EQ(strip.TopIndex, 1);
    EXPECT_EQ(strip.Slid, 12);
    strip.AI(key, 0, 0);
    EXPECT_FALSE(strip.IsScrolling);

    // Each drawing of a strip counts once for the logic page; a strip with
    // nothing to redraw is not drawn.
    const int32_t drawn = StripDrawCount;
    strip.Draw_It(true);
    EXPECT_EQ(StripDrawCount, drawn + 1);
    strip.Draw_It(false);
    EXPECT_EQ(StripDrawCount, drawn + 1);
}

TEST_F(Sidebar, ClicksOnIconsBecomeProductionEventsWithTheirSpeech)
{
    Map.Add(RTTI_BUILDINGTYPE, POWR);
    Map.Add(RTTI_BUILDINGTYPE, WEAP);
    Map.Add(RTTI_INFANTRYTYPE, E1);
    Spoken();

    // A left click on a building starts it.
    Click(Icon_X(0), Icon_Y(0));
    ASSERT_EQ(OutList.Count, 1);
    EXPECT_EQ(OutList[0].Type, EventClass::PRODUCE);
    EXPECT_EQ(OutList[0].Data[0], RTTI_BUILDINGTYPE);
    EXPECT_EQ(OutList[0].Word_At(6), uint32_t(POWR));
    EXPECT_EQ(Spoken(), Speech("ABLDGIN1"));
    EXPECT_EQ(Map.Column[0].Buildables[0].Factory, -1) << "only the event's execution links a factory";

    // A soldier is trained.
    OutList.Clear();
    Click(Icon_X(1), Icon_Y(0));
    ASSERT_EQ(OutList.Count, 1);
    EXPECT_EQ(OutList[0].Data[0], RTTI_INFANTRYTYPE);
    EXPECT_EQ(Spoken(), Speech("TRAIN1"));

    // The house's factory for buildings, linked to the power plant and not
    // running: on hold. The other building waits for it; a right click on
    // the held one abandons, a left one resumes.
    FactoryClass* factory = new FactoryClass();
    ASSERT_NE(factory, nullptr);
    Player->Set_Factory(RTTI_BUILDINGTYPE, factory);
    ASSERT_TRUE(Map.Link_Factory(factory, RTTI_BUILDINGTYPE, POWR));
    EXPECT_TRUE(Map.Column[0].IsBuilding);
    struct Case {
        int Row;
        int Button;
        int Event;
        const char* Speech;
    };
    const Case cases[] = {
        {1, 1, -1, "PROGRES1"},
        {0, 3, EventClass::ABANDON, "CANCLD1"},
        {0, 1, EventClass::PRODUCE, "ABLDGIN1"},
    };
    for (const Case& c : cases) {
        OutList.Clear();
        Click(Icon_X(0), Icon_Y(c.Row), c.Button);
        SCOPED_TRACE(c.Speech);
        EXPECT_EQ(Spoken(), Speech(c.Speech));
        if (c.Event == -1) {
            EXPECT_EQ(OutList.Count, 0);
        } else {
            ASSERT_EQ(OutList.Count, 1);
            EXPECT_EQ(OutList[0].Type, c.Event);
            EXPECT_EQ(OutList[0].Data[0], RTTI_BUILDINGTYPE);
        }
    }

    // Unlinking is all the sidebar does: the house refunds.
    Map.Abandon_Production(RTTI_BUILDINGTYPE, factory);
    EXPECT_EQ(Map.Column[0].Buildables[0].Factory, -1);
    EXPECT_FALSE(Map.Column[0].IsBuilding);
    Player->Set_Factory(RTTI_BUILDINGTYPE, nullptr);
    delete factory;

    // An empty row and a full queue do nothing.
    OutList.Clear();
    Click(Icon_X(0), Icon_Y(3));
    EXPECT_EQ(OutList.Count, 0);
    for (int i = 0; i < OUT_LIST_SIZE; ++i) OutList.Add(EventClass(EventClass::OPTIONS));
    Click(Icon_X(0), Icon_Y(0));
    EXPECT_EQ(OutList.Count, OUT_LIST_SIZE);
    OutList.Clear();
}

TEST_F(Sidebar, ThePointerOnAnIconShowsItsNameAndWhatItCostsThePlayer)
{
    Map.Add(RTTI_BUILDINGTYPE, POWR);
    Map.Add(RTTI_INFANTRYTYPE, E1);
    // The house pays half as much again.
    Player->CostBias = FixedClass::From_Raw(384);
    struct Case {
        int Column;
        TechnoTypeClass* Type;
        int Cost;
        int Shown;
    };
    const Case cases[] = {
        {0, Techno_Type_Of(RTTI_BUILDINGTYPE, POWR), 300, 450},
        {1, Techno_Type_Of(RTTI_INFANTRYTYPE, E1), 99, 149},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.Type, nullptr);
        SCOPED_TRACE(c.Type->IniName);
        const int32_t was = c.Type->Cost;
        c.Type->Cost = c.Cost;
        platform::Manual_Clock_Advance(600);
        Move_Pointer(Icon_X(c.Column), Icon_Y(0));
        Input_Pass();
        c.Type->Cost = was;
        EXPECT_EQ(Map.HelpText, c.Type->Full_Name());
        EXPECT_EQ(Map.Cost, c.Shown);
    }
    // An empty row shows nothing.
    Move_Pointer(Icon_X(0), Icon_Y(2));
    Input_Pass();
    EXPECT_EQ(Map.HelpText, 0);
}

TEST_F(Sidebar, AFinishedUnitIsSentOutAndAFinishedBuildingIsAnnouncedOnce)
{
    struct Case {
        RTTIType Kind;
        int Id;
        int Column;
        const char* Speech;
        bool Place;
    };
    const Case cases[] = {
        {RTTI_UNITTYPE, 0, 1, "UNITRDY1", true},
        {RTTI_BUILDINGTYPE, POWR, 0, "CONSCMP1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Speech);
        OutList.Clear();
        Map.Add(c.Kind, c.Id);
        Spoken();
        FactoryClass* factory = new FactoryClass();
        ASSERT_TRUE(factory->Set(Techno_Type_Of(c.Kind, c.Id), Player));
        Player->Set_Factory(c.Kind, factory);
        ASSERT_TRUE(Map.Link_Factory(factory, c.Kind, c.Id));
        // Under way: the clock moves, nothing is said.
        factory->Stage = 20;
        factory->IsDifferent = 1;
        int key = 0;
        EXPECT_TRUE(Map.Column[c.Column].AI(key, 0, 0));
        EXPECT_EQ(Spoken(), VOX_NONE);
        factory->Stage = FACTORY_STAGES;
        factory->IsDifferent = 1;
        EXPECT_TRUE(Map.Column[c.Column].AI(key, 0, 0));
        EXPECT_EQ(Spoken(), Speech(c.Speech));
        ASSERT_EQ(OutList.Count, c.Place ? 1 : 0);
        if (c.Place) {
            EXPECT_EQ(OutList[0].Type, EventClass::PLACE);
            EXPECT_EQ(OutList[0].Data[0], RTTI_UNIT);
            EXPECT_EQ(int16_t(OutList[0].Byte_At(6) | OutList[0].Byte_At(7) << 8), -1);
        }
        // Said once: the factory has not moved since.
        EXPECT_FALSE(Map.Column[c.Column].AI(key, 0, 0));
        EXPECT_EQ(Spoken(), VOX_NONE);

        // No building of the house can let the finished object out: a
        // click gives it up.
        OutList.Clear();
        Click(Icon_X(c.Column), Icon_Y(Map.Column[c.Column].BuildableCount - 1));
        EXPECT_EQ(Spoken(), Speech("PROGRES1"));
        ASSERT_EQ(OutList.Count, 1);
        EXPECT_EQ(OutList[0].Type, EventClass::ABANDON);
        Player->Abandon_Production(c.Kind);
        EXPECT_EQ(Map.Column[c.Column].Buildables[Map.Column[c.Column].BuildableCount - 1].Factory, -1);
        EXPECT_EQ(Player->Get_Factory(c.Kind), nullptr);
    }
}

TEST_F(Sidebar, TheSonarPulseIsAnEventAndChangesNothingHere)
{
    SpecialWeaponClass& sonar = Player->SpecialWeapons[0];
    sonar = SpecialWeaponClass::Of_Type(SPC_SONAR);
    sonar.Enable(false);
    Map.Add(RTTI_SPECIAL, 0);
    Click(Icon_X(1), Icon_Y(0));
    EXPECT_EQ(OutList.Count, 0) << "not ready yet";
    sonar.Make_Ready();
    Click(Icon_X(1), Icon_Y(0));
    ASSERT_EQ(OutList.Count, 1);
    EXPECT_EQ(OutList[0].Type, EventClass::SPECIAL_PLACE);
    EXPECT_EQ(OutList[0].Word_At(5), 0u);
    EXPECT_EQ(int16_t(OutList[0].Byte_At(9) | OutList[0].Byte_At(10) << 8), -1);
    EXPECT_TRUE(sonar.Is_Ready()) << "the weapon is discharged by the event's execution";
    EXPECT_EQ(Map.SpecialTargetMode, -1);
}

TEST_F(Sidebar, TheRepairAndSellButtonsToggleTheirModes)
{
    ASSERT_NE(RepairButton.Shape, nullptr);
    // The modes are for a house with buildings.
    Player->BuildingTypesOwned = 1u << FACT;
    Click(RepairButton.X + 5, RepairButton.Y + 5);
    EXPECT_TRUE(Map.IsRepairMode);
    EXPECT_TRUE(RepairButton.IsOn);
    Click(SellButton.X + 5, SellButton.Y + 5);
    EXPECT_TRUE(Map.IsSellMode);
    EXPECT_FALSE(Map.IsRepairMode) << "one mode at a time";
    Input_Pass();
    EXPECT_FALSE(RepairButton.IsOn) << "the button follows its mode";
    Click(SellButton.X + 5, SellButton.Y + 5);
    EXPECT_FALSE(Map.IsSellMode);
    EXPECT_FALSE(SellButton.IsOn);
}

TEST_F(Sidebar, TheMapButtonSwitchesTheRadarBetweenTheCloseAndTheWholeView)
{
    ASSERT_NE(MapButton.Shape, nullptr);
    // The kit's first mission's playfield: the whole view has two pixels a
    // cell, the close one three.
    Map.Set_Map_Dimensions(20, 30, 64, 48);
    Map.Radar_Activate(3);
    ASSERT_TRUE(Map.RadarOn);
    ASSERT_TRUE(Map.Zoomed);
    ASSERT_FALSE(MapButton.IsDisabled);
    for (int zoom : {2, 3}) {
        Click(MapButton.X + 5, MapButton.Y + 5);
        EXPECT_EQ(Map.ZoomFactor, zoom);
        EXPECT_EQ(bool(Map.Zoomed), zoom == 3);
    }
    Map.Radar_Activate(2);
}

TEST_F(Sidebar, TheRecordIs1460BytesAndLoadedStripsAreChecked)
{
    EXPECT_EQ(Record_Size(static_cast<SidebarClass&>(Map)), 1460);
    Map.Add(RTTI_BUILDINGTYPE, POWR);
    Map.Add(RTTI_BUILDINGTYPE, FACT);
    std::string error;
    EXPECT_TRUE(Map.Check_Loaded_Strips(error)) << error;

    RecordWriter writer;
    static_cast<SidebarClass&>(Map).Walk(writer);
    const std::vector<uint8_t> good = writer.Data();
    auto put = [](std::vector<uint8_t>& bytes, int offset, int32_t value) {
        for (int i = 0; i < 4; ++i) bytes[size_t(offset + i)] = uint8_t(uint32_t(value) >> (8 * i));
    };
    // Offsets within the left strip: the count, the top row, the first
    // entry's id, kind and factory.
    struct Case {
        int Offset;
        int32_t Value;
        bool Walks;
        bool Checks;
    };
    const Case cases[] = {
        {49, 76, false, false}, {49, 75, true, false}, {37, 2, true, false}, {37, 1, true, true},
        {53, 999, true, false}, {57, 0x7F, true, false}, {58, 3, true, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.Offset == 57) {
            bytes[57] = uint8_t(c.Value);
        } else {
            put(bytes, c.Offset, c.Value);
        }
        RecordReader reader(bytes.data(), int(bytes.size()));
        static_cast<SidebarClass&>(Map).Walk(reader);
        EXPECT_EQ(reader.Ok(), c.Walks) << c.Offset;
        error.clear();
        if (c.Walks) {
            EXPECT_EQ(Map.Check_Loaded_Strips(error), c.Checks) << c.Offset << " " << c.Value;
            if (!c.Checks) {
                EXPECT_FALSE(error.empty());
            }
        }
    }
    RecordReader back(good.data(), int(good.size()));
    static_cast<SidebarClass&>(Map).Walk(back);
    EXPECT_TRUE(Map.Check_Loaded_Strips(error)) << error;
}

}  // namespace
