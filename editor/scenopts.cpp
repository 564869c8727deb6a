// The scenario options dialog: the scenario's settings and, one house at a
// time, the houses' settings. The houses' values are copied out when the
// dialog opens and written back only on OK.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "editor/editdlg.h"
#include "editor/mapedit.h"
#include "houses/base.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "library/keyframe.h"
#include "library/mix.h"
#include "model/tables.h"
#include "shell/globals.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/theme.h"
#include "terrain/template.h"
#include "terrain/terrain.h"
#include "terrain/theater.h"
#include "ui/button.h"
#include "ui/checklist.h"
#include "ui/dialog.h"
#include "ui/droplist.h"
#include "ui/gadget.h"
#include "ui/listbox.h"
#include "ui/slider.h"
#include "ui/textedit.h"

namespace {

constexpr TextPrintStyle TEXT_STYLE = STYLE_FONT_EDIT | STYLE_NO_SHADOW;
constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_EDIT | STYLE_NO_SHADOW | STYLE_CENTER;
// The texts, the ids, the values read at the start and the values written back on OK are parallel
// arrays in one order. A new option has to take the same place in every one of them, or a box
// would show one flag and set another.
constexpr int OPTION_COUNT = 9;

const char* const OptionTexts[OPTION_COUNT] = {
    "Inherit stored scenario?",
    "Store scenario?",
    "Auto evac. Kessa (civilian)?",
    "Last mission of game?",
    "Inherit mission timer from last scenario?",
    "Disable spy plane?",
    "Skip the score screen?",
    "No map selection (force var 'B')?",
    "Return to main menu after scenario finishes?",
};
// The ids do not run in order, but none is shared with another control of the dialog. A press
// reaches the key handler as EDIT_KEY_GADGET | id, so a shared id would make two controls look the
// same there.
constexpr int OptionIds[OPTION_COUNT] = {107, 110, 111, 113, 108, 106, 114, 116, 115};

}  // namespace

// Clears the cell templates and deletes the terrain objects whose TheaterMask lacks the new
// theater, then loads that theater. What is cleared is not kept anywhere, so switching back does
// not restore it. A theater out of range changes nothing.
void Change_Editor_Theater(int theater)
{
    if (theater < 0 || theater >= THEATER_COUNT) return;
    // Theater n is bit n of a TheaterMask: theater 2 is tested with 1 << 2 = 4.
    const unsigned bit = 1u << theater;
    for (CELL cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
        CellClass& c = Map[cell];
        // Cells with one of these values are passed over before the type lookup, and their icon
        // and land type stay as they are.
        if (c.TemplateType == TEMPLATE_NONE || c.TemplateType == 0 || c.TemplateType == 255) continue;
        const TemplateTypeClass* type = TemplateTypeClass::From_Index(c.TemplateType);
        // A number with no type behind it is not skipped here: it falls through and is cleared
        // like a template of the wrong theater.
        if (type != nullptr && (type->TheaterMask & bit) != 0) continue;
        c.TemplateType = TEMPLATE_NONE;
        c.TemplateIcon = 0;
        // The land type was worked out for the old template, so it is worked out again once
        // template and icon are reset.
        c.Recalc_Land_Type();
    }
    // Runs from the last to the first, since deleting an object shortens the list being walked and
    // would otherwise shift entries not yet visited.
    for (int i = Terrains.Count() - 1; i >= 0; --i) {
        TerrainClass* terrain = Terrains.Active_Ptr(i);
        const auto& type = static_cast<const TerrainTypeClass&>(terrain->Type_Class());
        if ((unsigned(type.TheaterMask) & bit) != 0) continue;
        // The cursor may be holding this very object; the pointer is dropped before the delete so
        // that it does not dangle.
        if (Map.HeldObject == terrain) Map.HeldObject = nullptr;
        terrain->Unselect();
        delete terrain;
    }
    Release_Temporary_Keyframes();
    // The theater loaders load only for a theater other than the last.
    LastTheater = THEATER_NONE;
    // Has to follow the reset of LastTheater, or the loaders would take a theater equal to the
    // last one as already loaded.
    Map.Set_Theater(theater);
    Map.Flag_To_Redraw(true);
}

// Builds the controls from the current scenario, runs the dialog and returns 0 after OK or -1
// after cancel. One set of house controls serves every house: load_house fills it from the working
// copy of the house in shown, and store_house reads it back.
int Scenario_Options_Dialog()
{
    const void* up = MixArchiveClass::Retrieve("EBTN-UP.SHP");
    const void* down = MixArchiveClass::Retrieve("EBTN-DN.SHP");

    // The working copies of every house's settings.
    HouseSettings settings[HOUSE_COUNT];
    bool control[HOUSE_COUNT] = {};
    for (int h = 0; h < HOUSE_COUNT; ++h) {
        if (const HouseClass* house = HouseClass::Find_By_Type(h)) {
            settings[h] = house->Settings;
            // A house keeps its alliances in a field of its own besides Settings. The copy takes
            // the house's field, and OK writes the result to both places.
            settings[h].Allies = house->Allies;
            control[h] = house->IsPlayerControl != 0;
        }
    }
    // Starts with the player's house, or with house 0 when there is no player.
    int shown = PlayerPtr != nullptr ? PlayerPtr->Class->ID : 0;
    shown = std::clamp(shown, 0, HOUSE_COUNT - 1);

    // Each text control works on a buffer that is declared before it, and so is destroyed after
    // it. Keep that order when adding one.
    char theater_text[45] = {};
    DropListClass theater(100, theater_text, sizeof theater_text, TEXT_STYLE, 30, 30, 65, 40, up, down);
    for (const TheaterDataType& data : Theaters) theater.Add_Item(data.Name);
    theater.Set_Selected_Index(std::clamp(int(CurrentScenario.Theater), 0, THEATER_COUNT - 1));
    char name[44] = {};
    std::snprintf(name, sizeof name, "%s", CurrentScenario.Description);
    TextEditClass name_edit(101, name, sizeof name, TEXT_STYLE, 110, 30, 160, 9);
    char base_text[36] = {};
    DropListClass base_house(105, base_text, sizeof base_text, TEXT_STYLE, 30, 80, 65, 70, up, down);
    char theme_text[66] = {};
    DropListClass theme(109, theme_text, sizeof theme_text, TEXT_STYLE, 125, 80, 85, 70, up, down);
    ListBoxClass country(117, 30, 105, 55, 70, TEXT_STYLE, up, down);
    CheckListClass allies(102, 330, 105, 65, 70, TEXT_STYLE, up, down);
    CheckListClass player_control(103, 405, 105, 65, 70, TEXT_STYLE, up, down);
    // In these four lists the item index is the house number. A house without a type still gets an
    // empty line, because leaving it out would shift the houses after it.
    for (int h = 0; h < HOUSE_COUNT; ++h) {
        const HouseTypeClass* type = HouseTypeClass::By_Index(h);
        const char* text = type != nullptr ? type->Name() : "";
        base_house.Add_Item(text);
        country.Add_Item(text);
        allies.Add_Item(text);
        player_control.Add_Item(text);
    }
    base_house.Set_Selected_Index(BasePlan.House < HOUSE_COUNT ? int(BasePlan.House) : 0);
    // The first line stands for no theme, so theme t is item t + 1 and the stored -1 selects item
    // 0. A missing title is added as empty text to keep that count.
    theme.Add_Item("<none>");
    for (int t = 0; t < THEME_COUNT; ++t) {
        const char* title = ThemePlayer.Full_Name(t);
        theme.Add_Item(title != nullptr ? title : "");
    }
    theme.Set_Selected_Index(CurrentScenario.ScenarioTheme + 1);
    char movie_texts[5][36] = {};
    // Pointers straight into the scenario, in the order of the labels. Building the lists reads
    // through them, and they are written only after OK.
    int8_t* movie_fields[5] = {&CurrentScenario.IntroMovie, &CurrentScenario.BriefMovie, &CurrentScenario.ActionMovie,
                               &CurrentScenario.WinMovie, &CurrentScenario.LoseMovie};
    static const char* const movie_labels[5] = {"Intro:", "Briefing:", "Action:", "Win:", "Lose:"};
    // The gadgets are linked by address, so each is allocated on its own; objects held directly in
    // the vector would move when it grows.
    std::vector<std::unique_ptr<DropListClass>> movies;
    for (int m = 0; m < 5; ++m) {
        movies.push_back(std::make_unique<DropListClass>(121 + m, movie_texts[m], sizeof movie_texts[m], TEXT_STYLE,
                                                         30 + 70 * m, 55, 50, 70, up, down));
        movies.back()->Add_Item("<none>");
        for (const char* movie : MovieNames) movies.back()->Add_Item(movie);
        movies.back()->Set_Selected_Index(*movie_fields[m] + 1);
    }
    const bool option_values[OPTION_COUNT] = {
        bool(CurrentScenario.IsToInherit),  bool(CurrentScenario.IsToCarryOver), bool(CurrentScenario.IsCivEvac),
        bool(CurrentScenario.IsEndOfGame),  bool(CurrentScenario.IsTimerInherit), bool(CurrentScenario.IsNoSpyPlane),
        bool(CurrentScenario.IsSkipScore),  bool(CurrentScenario.IsSkipMapSelect),
        bool(CurrentScenario.IsOneTimeOnly)};
    std::vector<std::unique_ptr<CheckBoxClass>> options;
    for (int i = 0; i < OPTION_COUNT; ++i) {
        options.push_back(std::make_unique<CheckBoxClass>(OptionIds[i], 360, 30 + 8 * i, 7, 7));
        if (option_values[i]) options.back()->Turn_On();
        else options.back()->Turn_Off();
    }
    SliderClass tech(112, 100, 105, 100, 8);
    tech.Set_Maximum(17);
    SliderClass credits(118, 100, 125, 100, 8);
    // One step is 100 credits, so the top value 201 means $20100.
    credits.Set_Maximum(202);
    SliderClass unit_max(120, 100, 145, 100, 8);
    unit_max.Set_Maximum(502);
    ListBoxClass edge(119, 100, 165, 100, 28, TEXT_STYLE, up, down);
    // The order is the number kept in Edge: 0 North, 1 East, 2 South, 3 West.
    for (const char* text : {"North", "East", "South", "West"}) edge.Add_Item(text);
    SliderClass iq(104, 100, 208, 35, 8);
    // With a MaxIQ of 5 the maximum is 7 and the slider runs from 0 to 6. A negative MaxIQ counts
    // as 0 here and in load_house; the two have to agree.
    iq.Set_Maximum(std::max(int(Rules.MaxIQ), 0) + 2);
    TextButtonClass ok(126, 23, BUTTON_STYLE, 30, 370, 45, 9);
    TextButtonClass cancel(127, 19, BUTTON_STYLE, 565, 370, 45, 9);

    // The sliders' values run 0 .. maximum - 1.
    auto load_house = [&] {
        const HouseSettings& s = settings[shown];
        tech.Set_Value(std::clamp(int(s.TechLevel), 0, 16));
        credits.Set_Value(std::clamp(int(s.InitialCredits) / 100, 0, 201));
        // One slider stands for units and infantry together: 40 units and 60 infantry show as 100,
        // and store_house then gives each half, 50 and 50.
        unit_max.Set_Value(std::clamp(int(s.MaxUnit + s.MaxInfantry), 0, 501));
        edge.Set_Selected_Index(std::clamp(int(s.Edge), 0, 3));
        iq.Set_Value(std::clamp(int(s.IQ), 0, std::max(int(Rules.MaxIQ), 0) + 1));
        for (int h = 0; h < HOUSE_COUNT; ++h) {
            // The house's own line is always checked, whatever its mask says.
            allies.Check_Item(h, (s.Allies & (1u << h)) != 0 || h == shown);
            player_control.Check_Item(h, control[h]);
        }
        country.Set_Selected_Index(shown);
    };
    // The way back from the controls to settings[shown]. It has to run while shown still names the
    // house on display, so it comes before a change of country and before OK ends the dialog.
    auto store_house = [&] {
        HouseSettings& s = settings[shown];
        s.IQ = iq.Get_Value();
        s.TechLevel = tech.Get_Value();
        s.InitialCredits = credits.Get_Value() * 100;
        s.MaxUnit = unit_max.Get_Value() / 2;
        s.MaxInfantry = unit_max.Get_Value() / 2;
        s.Edge = uint8_t(std::clamp(edge.Current_Index(), 0, 3));
        s.Allies = 0;
        for (int h = 0; h < HOUSE_COUNT; ++h) {
            // The mask is built anew from the checks: houses 0 and 3 checked give 1 | 8 = 9.
            if (allies.Is_Checked(h)) s.Allies |= 1u << h;
            // Unlike the other controls, this list covers all houses at once and not just the
            // shown one.
            control[h] = player_control.Is_Checked(h);
        }
        BasePlan.House = uint8_t(std::clamp(base_house.Current_Index(), 0, HOUSE_COUNT - 1));
    };
    load_house();

    std::vector<GadgetClass*> gadgets = {&name_edit, &theater, &base_house, &theme,  &country, &allies, &player_control,
                                         &tech,      &credits,    &unit_max, &edge, &iq,     &ok,
                                         &cancel};
    for (auto& movie : movies) gadgets.push_back(movie.get());
    for (auto& option : options) gadgets.push_back(option.get());
    GadgetClass* head = nullptr;
    // Closes the drop lists and builds the gadget chain again in the order of the vector. Each
    // gadget is taken out before it is added, so it cannot be linked twice.
    auto relink = [&] {
        for (DropListClass* list : {&theater, &base_house, &theme}) list->Collapse();
        for (auto& movie : movies) movie->Collapse();
        head = nullptr;
        for (GadgetClass* gadget : gadgets) {
            gadget->Remove();
            if (head == nullptr) head = gadget;
            else gadget->Add_Tail(*head);
        }
    };
    relink();
    const int result = Run_Editor_Dialog(
        [&] { return head; },
        [&] {
            Draw_Dialog_Frame(0, 0, 640, 400);
            Draw_Caption(413, 0, 0, 640);
            Print_Text("Theater:", 30, 23, GadgetScheme, 0, TEXT_STYLE);
            Print_Text("Scenario Name:", 110, 23, GadgetScheme, 0, TEXT_STYLE);
            for (int m = 0; m < 5; ++m) Print_Text(movie_labels[m], 30 + 70 * m, 48, GadgetScheme, 0, TEXT_STYLE);
            Print_Text("Prebuild Base:", 30, 73, GadgetScheme, 0, TEXT_STYLE);
            Print_Text("Theme:", 125, 73, GadgetScheme, 0, TEXT_STYLE);
            for (int i = 0; i < OPTION_COUNT; ++i) {
                Print_Text(OptionTexts[i], 370, 30 + 8 * i, GadgetScheme, 0, TEXT_STYLE);
            }
            Print_Text("Country:", 30, 98, GadgetScheme, 0, TEXT_STYLE);
            Print_Text("Allies:", 330, 98, GadgetScheme, 0, TEXT_STYLE);
            Print_Text("Plyr Control:", 405, 98, GadgetScheme, 0, TEXT_STYLE);
            char text[32];
            std::snprintf(text, sizeof text, "Tech Level =%2d", tech.Get_Value());
            Print_Text(text, 205, 105, GadgetScheme, 0, TEXT_STYLE);
            std::snprintf(text, sizeof text, "Credits = $%-7d", credits.Get_Value() * 100);
            Print_Text(text, 205, 125, GadgetScheme, 0, TEXT_STYLE);
            std::snprintf(text, sizeof text, "Unit Max =%4d", unit_max.Get_Value());
            Print_Text(text, 205, 145, GadgetScheme, 0, TEXT_STYLE);
            Print_Text("Home Edge:", 100, 158, GadgetScheme, 0, TEXT_STYLE);
            std::snprintf(text, sizeof text, "IQ =%2d", iq.Get_Value());
            Print_Text(text, 140, 208, GadgetScheme, 0, TEXT_STYLE);
        },
        [&](int key, bool&) {
            switch (key) {
            case 0: return DIALOG_GOES_ON;
            case KEY_RETURN:
            case EDIT_KEY_GADGET | 126: store_house(); return 0;
            case KEY_ESCAPE:
            case EDIT_KEY_GADGET | 127: return -1;
            case EDIT_KEY_GADGET | 117:
                // The order matters: storing after shown has changed would write the old house's
                // values over the new one's.
                store_house();
                shown = std::clamp(country.Current_Index(), 0, HOUSE_COUNT - 1);
                load_house();
                relink();
                return DIALOG_GOES_ON;
            case EDIT_KEY_GADGET | 102:
                // A house stays allied with itself.
                allies.Check_Item(shown, true);
                return DIALOG_GOES_ON;
            case EDIT_KEY_GADGET | 101: return DIALOG_GOES_ON;
            default:
                // The drop lists and the sliders. Using one of them relinks, which also closes any
                // drop list still open.
                if (key == (EDIT_KEY_GADGET | 100) || key == (EDIT_KEY_GADGET | 105) || key == (EDIT_KEY_GADGET | 109) ||
                    (key >= (EDIT_KEY_GADGET | 121) && key <= (EDIT_KEY_GADGET | 125)) ||
                    key == (EDIT_KEY_GADGET | 104) || key == (EDIT_KEY_GADGET | 112) ||
                    key == (EDIT_KEY_GADGET | 118) || key == (EDIT_KEY_GADGET | 120)) {
                    relink();
                }
                return DIALOG_GOES_ON;
            }
        },
        nullptr,
        [&] {
            for (DropListClass* list : {&theater, &base_house, &theme}) Draw_Dropped(list);
            for (auto& movie : movies) Draw_Dropped(movie.get());
        });
    // The gadgets are local objects, so they leave the chain before they are destroyed, after
    // cancel as well as after OK.
    for (GadgetClass* gadget : gadgets) gadget->Remove();
    if (result != 0) return -1;

    for (int h = 0; h < HOUSE_COUNT; ++h) {
        HouseClass* house = HouseClass::Find_By_Type(h);
        // A house type with no house in the scenario has nowhere to write to; its working copy is
        // dropped.
        if (house == nullptr) continue;
        house->Settings = settings[h];
        house->Allies = settings[h].Allies;
        house->IsPlayerControl = control[h] ? 1 : 0;
    }
    // The player's own house stays under player control even if its line was unchecked.
    if (PlayerPtr != nullptr) PlayerPtr->IsPlayerControl = 1;
    std::snprintf(CurrentScenario.Description, sizeof CurrentScenario.Description, "%s", name);
    for (int m = 0; m < 5; ++m) *movie_fields[m] = int8_t(std::clamp(movies[size_t(m)]->Current_Index() - 1, -1, 127));
    const bool values[OPTION_COUNT] = {options[0]->IsOn, options[1]->IsOn, options[2]->IsOn,
                                       options[3]->IsOn, options[4]->IsOn, options[5]->IsOn,
                                       options[6]->IsOn, options[7]->IsOn, options[8]->IsOn};
    CurrentScenario.IsToInherit = values[0];
    CurrentScenario.IsToCarryOver = values[1];
    CurrentScenario.IsCivEvac = values[2];
    CurrentScenario.IsEndOfGame = values[3];
    CurrentScenario.IsTimerInherit = values[4];
    CurrentScenario.IsNoSpyPlane = values[5];
    CurrentScenario.IsSkipScore = values[6];
    CurrentScenario.IsSkipMapSelect = values[7];
    CurrentScenario.IsOneTimeOnly = values[8];
    CurrentScenario.ScenarioTheme = int8_t(std::clamp(theme.Current_Index() - 1, -1, THEME_COUNT - 1));
    const int chosen = theater.Current_Index();
    // Done last and only for a real change, since it strips templates and terrain from the map.
    if (chosen >= 0 && chosen < THEATER_COUNT && chosen != CurrentScenario.Theater) Change_Editor_Theater(chosen);
    return 0;
}
