#include "tools/datakit/settings.h"

#include "tools/datakit/textwriter.h"

namespace datakit {

namespace {

// The main table, "VANTREL.ENG": our wording for every text number the game
// uses. Text 0 is no text. Some texts are printf formats and must keep their
// conversions.
const NumberedText MainTexts[] = {
    {0, ""},
    // The mission timer: hours, minutes and seconds; minutes and seconds.
    {2, "%d:%02d:%02d"},
    {3, "%d:%02d"},
    {13, "Yes"},
    {14, "No"},
    {15, "Accomplished"},
    {16, "Failed"},
    {17, "New Campaign"},
    {18, "Intro Movie"},
    {19, "Cancel"},
    {21, "Civilians"},
    {22, "Special forces"},
    {23, "OK"},
    // The scenario editor's object picker: next and previous type.
    {25, "<<"},
    {26, ">>"},
    // Buildings.
    {35, "Load Saved Game"},
    // The options menu's buttons, and the titles of the dialogs they open.
    {36, "Save Mission"},
    {37, "Delete Mission"},
    // The saved games' dialog: its captions and action buttons.
    {38, "Load"},
    {39, "Save"},
    {40, "Delete"},
    {46, "Exit"},
    // Help texts of the battlefield: enemies, the unseen ground, ore.
    {60, "Enemy Soldier"},
    {61, "Enemy Vehicle"},
    {62, "Enemy Structure"},
    {67, "Surface-to-Air Missile Site"},
    {69, "Transport Helicopter"},
    {76, "Longbow"},
    {77, "Hind"},
    {80, "Radar Dome"},
    {81, "Helipad"},
    {82, "Airfield"},
    {83, "Ore Silo"},
    {84, "Construction Yard"},
    {85, "Ore Refinery"},
    {86, "Church"},
    {87, "Farmhouse"},
    {88, "Cottage"},
    {89, "Lodge"},
    {90, "Inn"},
    {91, "Barn"},
    {92, "Mill"},
    {93, "Granary"},
    {94, "Stable"},
    {95, "Market Hall"},
    {96, "Chapel"},
    {97, "Boulder"},
    {98, "Rock Outcrop"},
    {99, "Stone Ridge"},
    {100, "Cliff Face"},
    {101, "Scree"},
    {102, "Standing Stones"},
    {103, "Rock Spire"},
    {104, "Town Hall"},
    {105, "Bakery"},
    {106, "Smithy"},
    {107, "Workshop"},
    {108, "Warehouse"},
    {109, "School"},
    {110, "Library"},
    {111, "Clinic"},
    {112, "Tavern"},
    {113, "Post Office"},
    {114, "Shop"},
    {115, "Depot"},
    {116, "Pump House"},
    {117, "Water Tower"},
    {118, "Lighthouse"},
    {119, "Tenement"},
    {120, "Terrace"},
    {121, "Villa"},
    {122, "Technology Centre"},
    {123, "Gun Turret"},
    {126, "Power Plant"},
    {127, "Advanced Power Plant"},
    {128, "Field Hospital"},
    {129, "Barracks"},
    {130, "Manor"},
    {132, "Sandbag Wall"},
    {133, "Chain Link Fence"},
    {134, "Concrete Wall"},
    {135, "Barbed Wire"},
    {136, "Wooden Fence"},
    {137, "War Factory"},
    {139, "Research Laboratory"},
    {140, "Service Depot"},
    // The tab row.
    {141, "Credits"},
    {142, "Options"},
    {144, "Unrevealed Terrain"},
    {154, "Multiplayer Game"},
    {160, "Description of the saved game:"},
    {175, "Supply Crate"},
    {176, "Wooden Crate"},
    {177, "Floating Crate"},
    {178, "Flag Place"},
    {179, "Unable to read the scenario."},
    {180, "The saved game could not be loaded."},
    {181, "This saved game is of another version and cannot be loaded."},
    {182, "Please give the saved game a description."},
    {183, "The game could not be saved."},
    {184, "Do you really want to delete this saved game?"},
    {185, "[Empty slot]"},
    // The radar's player list: its heads and a computer player's name.
    // A player's defeat, with the player's name.
    {231, "%s has been defeated."},
    {260, "Player"},
    // A network game out of step: the lockstep's boxes and their buttons.
    {146, "Stop"},
    {267, "This game is out of sync with another player's."},
    {268, "An order arrived too late: the game is out of step."},
    {331, "The players did not start the same game."},
    {334, "Play On"},
    {335, "A damaged message arrived from another player."},
    // The score screen: its labels and headings, and the game time with
    // hours and minutes, or minutes alone.
    {271, "TIME:"},
    {272, "LEADERSHIP"},
    {273, "ECONOMY"},
    {274, "TOTAL SCORE"},
    {275, "UNITS LOST"},
    {277, "BUILDINGS LOST"},
    {280, "TOP SCORES"},
    {281, "MONEY"},
    {282, "%dH %02dM"},
    {283, "%dM"},
    {294, "Commander"},
    {298, "Kills"},
    {303, "Mission"},
    {304, "There are no saved games."},
    // A civilian crew member who came out of a lost building.
    {306, "Technician"},
    {309, "Would you like to replay this mission?"},
    {312, "Do you really want to give up this game?"},
    // Alliances: this house's player name, then the other house's.
    {324, "%s has allied with %s."},
    {325, "%s has declared war on %s."},
    // The power bar's help.
    {332, "Power Good"},
    {333, "Power Low"},
    {337, "Please insert a Vantrel data disc."},
    {338, "Please insert data disc %d (%s)."},
    {342, "(Unreadable saved game)"},
    {349, "Game saved."},
    {350, "There is not enough disk space to save the game."},
    {356, "Restarting the mission..."},
    {357, "Loading the saved game..."},
    {360, "Anti-Vehicle Mine"},
    {361, "Anti-Personnel Mine"},
    {362, "Expansion Missions"},
    {365, "Gap Generator"},
    {366, "Pillbox"},
    {367, "Camouflaged Pillbox"},
    {368, "Chronosphere"},
    {369, "England"},
    {370, "Germany"},
    {371, "Spain"},
    {372, "Soviet Union"},
    {373, "Italy"},
    {374, "Greece"},
    {375, "France"},
    {376, "Turkey"},
    // The scenario editor's object picker.
    {378, "Add Game Object"},
    // Ships.
    {379, "Submarine"},
    {380, "Destroyer"},
    {381, "Cruiser"},
    {382, "Landing Craft"},
    {386, "Saving the game..."},
    {383, "Gunboat"},
    {394, "Tesla Coil"},
    {396, "Flame Tower"},
    {397, "Anti-Aircraft Gun"},
    {398, "Kennel"},
    {399, "Soviet Technology Centre"},
    {400, "Badger Bomber"},
    {401, "MiG Attack Plane"},
    {402, "Yak Attack Plane"},
    {403, "Barrier Fence"},
    {408, "Parachute Bomb"},
    {409, "Paratroopers"},
    {410, "Para-Saboteur"},
    {411, "Naval Yard"},
    {412, "Submarine Pen"},
    // The scenario editor's options dialog.
    {413, "Scenario Options"},
    {414, "Recon Plane"},
    {415, "Spy Plane"},
    // The radar's page on a house whose radar a spy has entered.
    {417, "Spied Radar"},
    {418, "Buildings"},
    {419, "Vehicles"},
    {420, "Infantry"},
    {423, "Iron Curtain"},
    {424, "Iron Curtain Generator"},
    {425, "Allied Technology Centre"},
    {427, "Forward Command"},
    {430, "Fake Construction Yard"},
    {431, "Fake War Factory"},
    {432, "Fake Naval Yard"},
    {433, "Fake Submarine Pen"},
    {434, "Fake Radar Dome"},
    // Music titles.
    {435, "Heavy Steps"},
    {436, "Iron March"},
    {437, "Foundry One"},
    {438, "Foundry Two"},
    {439, "Hellwind"},
    {440, "Run for Cover"},
    {441, "Smash Through"},
    {442, "Trenches"},
    {443, "Work Detail"},
    {444, "Awaiting Orders"},
    {445, "Dense Fog"},
    {446, "The Map"},
    {447, "Fogbound"},
    {448, "Mudflats"},
    {449, "Radio Silence"},
    {450, "Roll Out"},
    {451, "Snake Pass"},
    {452, "Terminus"},
    {453, "Twin Rivers"},
    {454, "Vector"},
    // The scenario editor's member grid of a team type.
    {455, "Team Members"},
    {457, "Explosive Barrel"},
    {458, "Allied Command"},
    {459, "Soviet Command"},
    {460, "Ore"},
    {461, "Gems"},
    {465, "Sonar Pulse"},
    {466, "Missile Silo"},
    {467, "GPS Satellite"},
    {468, "Nuclear Missile"},
    // A new campaign's difficulty and side.
    {469, "Easy"},
    {470, "Hard"},
    {471, "Normal"},
    {472, "Choose how hard the campaign is: to the left the easier game, to the right the harder."},
    {473, "Allies"},
    {474, "Soviet"},
    {475, "Final Tally"},
    {478, "Opening Theme"},
    {479, "Internet Game"},
    {483, "Which side do you fight for?"},
    {484, "Ore Field"},
    // The multiplayer game types and the host's and skirmish set-up.
    {186, "Select Multiplayer Game"},
    {187, "Modem/Serial"},
    {188, "Network"},
    {482, "Skirmish"},
    {194, "Your Name:"},
    {195, "Side:"},
    {196, "Color:"},
    {198, "Players:"},
    {219, "Bases"},
    {220, "Crates"},
    {221, "AI Players:"},
    {222, "Scenario:"},
    {223, "Credits:"},
    {224, "The other player has not answered yet."},
    {225, "OK"},
    {295, "Unit Count:"},
    {296, "Tech Level:"},
    {301, "Capture The Flag"},
    {476, "Shroud Regrows"},
    {477, "Ore Regenerates"},
    // The network game's lobby, host screen, notices and waiting box.
    {191, "New"},
    {192, "Join"},
    {199, "Scenario:"},
    {200, "(not chosen yet)"},
    {206, "You could not join the game."},
    {207, "This game's scenario is not among yours."},
    {208, "No game is there to join."},
    {209, "Type your name first."},
    {211, "Your version is older than the game's."},
    {212, "Your version is newer than the game's."},
    {213, "%s (open)"},
    {214, "%s (closed)"},
    {216, "Reject"},
    {217, "The host cannot reject himself."},
    {218, "Select a player first."},
    {229, "%s's connection was lost."},
    {230, "%s has left the game."},
    // Serial cable and modem play: the serial menu, the port settings, the
    // phone book, the link test, dialling and answering, the modem's faults.
    {232, "Testing the cable link with the other machine..."},
    {233, "Trying to get the link back..."},
    {234, "Dialling again..."},
    {235, "Waiting for the other modem to call again..."},
    {236, "Modem/Serial Game"},
    {237, "Dial"},
    {238, "Answer"},
    {239, "Null Modem"},
    {240, "Settings"},
    {241, "Port:"},
    {243, "Baud:"},
    {244, "Modem Init Strings:"},
    {245, "Call Waiting:"},
    {246, "Tone Dialing"},
    {247, "Pulse Dialing"},
    {250, "The other player has left."},
    {252, "Phone List"},
    {253, "Add"},
    {254, "Edit"},
    {255, "Dial"},
    {256, "Default"},
    {257, "Default Settings"},
    {258, "Custom Settings"},
    {259, "Phone Entry"},
    {261, "Number:"},
    {263, "No carrier."},
    {264, "The line is busy."},
    {265, "The modem reports an error."},
    {266, "The other machine does not answer."},
    {284, "Dialling..."},
    {285, "Dialling stopped."},
    {286, "Waiting for a call..."},
    {287, "Answering stopped."},
    {290, "The link test found no host: try again."},
    {329, "The phone is ringing: answering..."},
    {330, "Setting up the modem..."},
    {346, "The host is looking at the score."},
    {347, "The serial port cannot be opened: check its settings."},
    {351, "There are only ports COM1 to COM4."},
    {485, "Continue"},
    {486, "The modem does not answer."},
    {487, "The modem does not take its commands."},
    {488, "The modem refused its init string."},
    {489, "The modem does not give word replies."},
    {490, "The modem does not echo."},
    {491, "The modem would answer calls by itself."},
    {493, "The modem reports an error while answering."},
    {494, "No call came through."},
    {314, "A game has that name already."},
    {315, "That game takes no players now."},
    {316, "That name is taken."},
    {317, "Waiting for %s"},
    {318, "Waiting for the other players"},
    {319, "%d seconds left"},
    {320, "Escape stops waiting."},
    {321, "No other player is left."},
    {384, "(Lobby)"},
    {385, "Games:"},
    {387, "The game is full."},
    {388, "Select a game first."},
    {389, "%s: %s, waiting for the host"},
    {390, "Only the host sets the options."},
    {391, "The host has left the game."},
    {392, "A game has opened."},
    {393, "A game has closed."},
    // The vehicles' and soldiers' names.
    {63, "Light Tank"},
    {64, "Heavy Tank"},
    {65, "Medium Tank"},
    {66, "Mammoth Tank"},
    {68, "Ranger"},
    {70, "Ore Truck"},
    {71, "Artillery"},
    {72, "Rifleman"},
    {73, "Grenadier"},
    {74, "Rocket Soldier"},
    {75, "Flame Trooper"},
    {78, "Personnel Carrier"},
    {125, "Construction Vehicle"},
    {161, "Civilian"},
    {162, "Civilian"},
    {163, "Civilian"},
    {164, "Civilian"},
    {165, "Civilian"},
    {166, "Civilian"},
    {167, "Civilian"},
    {168, "Civilian"},
    {169, "Civilian"},
    {170, "Professor"},
    {288, "Engineer"},
    {289, "Spy"},
    {300, "Scientist"},
    {308, "Officer"},
    {323, "Agent"},
    {363, "Thief"},
    {364, "Radar Jammer"},
    {395, "Mobile Gap Generator"},
    {404, "Medic"},
    {406, "General"},
    {407, "Commando"},
    {416, "Attack Dog"},
    {422, "Supply Truck"},
    {426, "Rocket Launcher"},
    {429, "Minelayer"},
    // The in-game options menu and its dialogs.
    {41, "Game Controls"},
    {42, "Sound Controls"},
    {43, "Resume Mission"},
    {44, "Visual Controls"},
    {45, "Abort Mission"},
    {47, "Options"},
    {51, "Brightness:"},
    {54, "Tint:"},
    {55, "Contrast:"},
    {56, "Game speed:"},
    {57, "Scroll rate:"},
    {58, "Color:"},
    {145, "Done"},
    {148, "Shuffle"},
    {149, "Repeat"},
    {150, "Music volume"},
    {151, "Sound volume"},
    {152, "On"},
    {153, "Off"},
    {158, "Reset Values"},
    {159, "Do you want to abort this mission?"},
    {172, "Faster"},
    {173, "Slower"},
    {293, "Restate Briefing"},
    {299, "Replay Movie"},
    {327, "Surrender"},
    {340, "There is no sound: the sound system did not start."},
    {354, "Abort"},
    {355, "Restart"},
};

// The second table, "DEBUG.ENG" (text numbers from 1000 on). Text 32 frames
// the logic page of the debug screen.
const NumberedText DebugTexts[] = {
    {0, ""},
    // The scenario editor's trigger list and editor (its event and action
    // controls), and its team list and editor.
    {21, "Triggers"},
    {22, "Only"},
    {23, "And"},
    {24, "Or"},
    {25, "Linked"},
    {26, "Only one action"},
    {27, "Teams"},
    // The scenario editor's building flags.
    {28, "Sellable"},
    {29, "Rebuild"},
    {31, "This scenario file has been changed since it was saved. It is played as it now stands."},
    {32,
     " Frames   LF   Idle%  Logic  Cells  Targs  Other  Paths\n"
     "\n"
     " Time\n"
     "\n"
     "\n"
     "\n"
     "\n"
     "\n"
     "\n"
     "\n"
     " Live objects\n"
     "     Units\n"
     "     Infantry\n"
     "     Aircraft\n"
     "     Vessels\n"
     "     Buildings\n"
     "     Terrain\n"
     "     Bullets\n"
     "     Anims\n"
     "     Teams\n"
     "     Triggers\n"
     "     TrigTypes\n"
     "     Factories"},
    // The ship's page: the turret's facing and the repair flags lit in rows
    // 13 and 14 from column 66.
    {35,
     " Vessel                                               Turret\n"
     "\n"
     "\n"
     "\n"
     "\n"
     "\n"
     "\n"
     "\n"
     "\n"
     "\n"
     "\n"
     "\n"
     "\n"
     "                                                                  Repairing\n"
     "                                                                  To repair"},
    // The aircraft's page: the strafing passes left under the label.
    {38, " Aircraft  Passes"},
    // The building's page: a label above each value, the flags lit in rows
    // 13 to 19 from column 66.
    {36,
     " Building                                        Amm  Arm              Paid\n"
     "\n"
     " Name                        Target   Suspend  Facing\n"
     "\n"
     " Cargo                                                               Archive\n"
     "\n"
     " Tmr  St  Rt  Sp\n"
     "\n"
     " Mission        Queued\n"
     "\n"
     " Producing\n"
     "\n"
     "\n"
     "                                                                  Repairing\n"
     "                                                                  Rebuildable\n"
     "                                                                  Auto-sell\n"
     "                                                                  Charging\n"
     "                                                                  Charged\n"
     "                                                                  Jamming\n"
     "                                                                  Jammed"},
    // The timing page: each stopwatch's share of the frame and its cycles
    // printed above its label, the rules' and the scenario's cycles in the
    // last column.
    {37,
     " Share of the frame and cycles, the last second\n"
     "\n"
     "\n"
     " Paths        Cells        Palette      Render                    Rules\n"
     "\n"
     " Targeting    Objects                   Sidebar                   Scenario\n"
     "\n"
     " Logic        Anims                     Radar\n"
     "\n"
     " Cell entry                             Tactical\n"
     "\n"
     " Candidates                             Power bar\n"
     "\n"
     " Cell search                            Shroud edge\n"
     "\n"
     " Target step                            Credits\n"
     "\n"
     "                                        Show page"},
    // The timing page on a machine without a cycle counter.
    {40, "No cycle counter on this machine: no timings."},
    // The special options dialog.
    {2, "Special Options"},
    {8, "Three-point turns"},
    {30, "Special weapons recharge at once"},
};

}  // namespace

std::optional<std::vector<uint8_t>> Main_Text_Table()
{
    return Build_Text_Table(std::vector<NumberedText>(std::begin(MainTexts), std::end(MainTexts)));
}

std::optional<std::vector<uint8_t>> Debug_Text_Table()
{
    return Build_Text_Table(std::vector<NumberedText>(std::begin(DebugTexts), std::end(DebugTexts)));
}

}  // namespace datakit
