#include "shell/init.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "library/buffer.h"
#include "library/buffstraw.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/draw.h"
#include "library/font.h"
#include "library/keyboard.h"
#include "library/keyframe.h"
#include "library/memory.h"
#include "library/mix.h"
#include "library/mono.h"
#include "library/movie.h"
#include "library/pathfile.h"
#include "library/pcx.h"
#include "library/pk.h"
#include "library/pubkey.h"
#include "library/shape.h"
#include "library/sound.h"
#include "model/ini.h"
#include "model/logic.h"
#include "model/qvfile.h"
#include "model/qvini.h"
#include "net/session.h"
#include "platform/debug.h"
#include "platform/exit.h"
#include "platform/window.h"
#include "shell/cmdline.h"
#include "shell/disc.h"
#include "shell/globals.h"
#include "shell/loop.h"
#include "shell/movies.h"
#include "shell/packpic.h"
#include "shell/palettes.h"
#include "shell/rules.h"
#include "shell/startup.h"
#include "shell/speech.h"
#include "shell/textstring.h"
#include "shell/theme.h"
#include "shell/utility.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"
#include "terrain/terrain.h"
#include "terrain/theater.h"
#include "ui/options.h"
#include "ui/scheme.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

const char* const GameFontNames[GAME_FONT_COUNT] = {"12METFNT.FNT", "HELP.FNT",     "6POINT.FNT", "GRAD6FNT.FNT",
                                                     "EDITFNT.FNT",  "8POINT.FNT",   "3POINT.FNT", "SCOREFNT.FNT",
                                                     "LED.FNT",      "VCR.FNT",      "TYPE.FNT"};
const void* GameFonts[GAME_FONT_COUNT] = {};
MixArchiveClass* GeneralArchive = nullptr;
MixArchiveClass* MoviesArchive = nullptr;
MixArchiveClass* ScoresArchive = nullptr;
uint8_t* SpeechBuffer = nullptr;

namespace {

// What the initialisation owns, freed at the end in the reverse order.
std::vector<MixArchiveClass*> OpenArchives;
struct LooseFile {
    std::string Name;
    std::unique_ptr<uint8_t[]> Data;
    int Size;
};
std::vector<LooseFile> LooseFiles;
std::unique_ptr<uint8_t[]> ShapeWork;

bool Same_Name(const std::string& a, const char* b)
{
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Char_To_Upper(static_cast<unsigned char>(a[i])) != Char_To_Upper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Opens, with no disc asked for, an archive of the boot set.
MixArchiveClass* Open_Without_Disc(const char* name)
{
    int required = RequiredDisc;
    RequiredDisc = -2;
    MixArchiveClass* archive = Open_Archive(name);
    RequiredDisc = required;
    return archive;
}

// The archives of the current directory whose names match prefix*.MIX, in
// name order so that every machine opens them alike.
std::vector<std::string> Matching_Archives(const char* prefix)
{
    std::vector<std::string> names;
    DIR* directory = opendir(".");
    if (directory == nullptr) return names;
    size_t prefix_length = std::strlen(prefix);
    while (dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        if (name.size() < prefix_length + 4) continue;
        bool match = true;
        for (size_t i = 0; i < prefix_length && match; ++i) {
            match = Char_To_Upper(static_cast<unsigned char>(name[i])) == prefix[i];
        }
        if (match && Same_Name(name.substr(name.size() - 4), ".MIX")) names.push_back(name);
    }
    closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

// One cell of the colour grid on the hidden view.
uint8_t Grid(int column, int row)
{
    return static_cast<uint8_t>(Get_View_Pixel(HiddenView, column, row));
}

// Forgets the shapes of every type of one family: their image, sidebar
// icon and build-up, and the frame bounds found in that image.
template <typename Type>
void Forget_Shapes_Of(TypedHeapClass<Type>& heap)
{
    for (int number = 0; number < heap.Count(); ++number) {
        Type* type = heap.Active_Ptr(number);
        type->ImageData = nullptr;
        type->ShapeBounds = nullptr;
        if constexpr (requires { type->IconData; }) type->IconData = nullptr;
        if constexpr (requires { type->BuildupData; }) type->BuildupData = nullptr;
    }
}

// The types' shapes, and those every object of a kind shares, lay in the
// archives the game data closes. Some are loaded only while still null, so
// they are forgotten here: a later start loads them all from its own
// archives, and nothing draws from the closed ones meanwhile.
void Forget_Type_Shapes()
{
    Forget_Shapes_Of(BuildingTypes);
    Forget_Shapes_Of(AircraftTypes);
    Forget_Shapes_Of(InfantryTypes);
    Forget_Shapes_Of(UnitTypes);
    Forget_Shapes_Of(VesselTypes);
    Forget_Shapes_Of(AnimTypes);
    Forget_Shapes_Of(BulletTypes);
    Forget_Shapes_Of(TemplateTypes);
    Forget_Shapes_Of(TerrainTypes);
    Forget_Shapes_Of(OverlayTypes);
    Forget_Shapes_Of(SmudgeTypes);
    WarFactoryOverlay = LightningShapes = nullptr;
    LRotorShape = RRotorShape = nullptr;
    WakeShape = TurretShape = SamShape = GunShape = nullptr;
}

// Without the named archive open the player is told why in a box and the
// program ends with 255.
void Require_Archive(const char* name, const char* message)
{
    if (MixArchiveClass::Find_By_Name(name) != nullptr) return;
    platform::Message_Box("Kormvale", message, platform::MB_OK | platform::MB_ICONSTOP);
    Release_System_Objects();
    platform::Exit_Program(255, nullptr);
}

}  // namespace

MixArchiveClass* Open_Archive(const char* name)
{
    auto* archive = new MixArchiveClass(name, &BuiltinPublicKey);
    if (!archive->Is_Listed()) {
        delete archive;
        return nullptr;
    }
    OpenArchives.push_back(archive);
    return archive;
}

void Close_Archive(MixArchiveClass* archive)
{
    if (archive == nullptr) return;
    auto place = std::find(OpenArchives.begin(), OpenArchives.end(), archive);
    if (place != OpenArchives.end()) OpenArchives.erase(place);
    delete archive;
}

const void* Game_Data_File(const char* name, int* size)
{
    int32_t found_size = 0;
    void* cached = nullptr;
    if (MixArchiveClass::Locate(name, &cached, nullptr, nullptr, &found_size) && cached != nullptr) {
        if (size != nullptr) *size = found_size;
        return cached;
    }
    for (const LooseFile& file : LooseFiles) {
        if (Same_Name(file.Name, name)) {
            if (size != nullptr) *size = file.Size;
            return file.Data.get();
        }
    }
    QVFileClass file(name);
    int length = 0;
    uint8_t* data = Load_File_Into_Memory(file, &length);
    if (data == nullptr) return nullptr;
    LooseFiles.push_back(LooseFile{name, std::unique_ptr<uint8_t[]>(data), length});
    if (size != nullptr) *size = length;
    return data;
}

void Free_Game_Data()
{
    // The session's lists: the scenarios offered, the players.
    Session.Free_Lists();
    delete[] Benchmarks;
    Benchmarks = nullptr;
    Free_Interpolation_Tables();
    Set_Font(nullptr);
    CurrentFont = nullptr;
    CurrentFontWidths = nullptr;
    for (const void*& font : GameFonts) font = nullptr;
    Free_Text_Tables();
    Set_Shape_Work_Buffer(nullptr, 0);
    ShapeWork.reset();
    delete[] SpeechBuffer;
    SpeechBuffer = nullptr;
    BufferedSpeech = VOX_NONE;
    GeneralArchive = MoviesArchive = ScoresArchive = nullptr;
    while (!OpenArchives.empty()) {
        delete OpenArchives.back();
        OpenArchives.pop_back();
    }
    LooseFiles.clear();
    // The rules text goes too, and the theme limits it gave: a later start
    // reads the file as it is then, rather than adding it to what the last
    // start read.
    RulesINI.Clear();
    ThemeClass::Reset_Theme_Limits();
    // The mark that the theater's shapes are loaded goes: a later start
    // makes its types afresh, and the first map it reads loads their
    // theater shapes again even in the same theater. The theater's archive
    // stays open until then, as the types still standing point into it.
    LastTheater = THEATER_NONE;
    // The cursor shapes and the rest of the screen's lay in the archives
    // just closed: nothing keeps pointing there, and a later start loads
    // them again rather than drawing from freed memory.
    MouseClass::Reset_Shapes();
    Map.Forget_Shapes();
    SelectShapes = PipShapes = nullptr;
    Forget_Type_Shapes();
    // The frame cache's files went with the archives: their ids and frames
    // are given back, so that a later start, which reads every shape into
    // fresh memory, has the ids to cache them again (a shape still held is
    // registered afresh when next drawn).
    Reset_Keyframe_Cache();
    TheMouseCursor != nullptr ? (void)Set_Cursor_Shape(0, 0, nullptr) : (void)0;
}

void Load_Builtin_Keys()
{
    INIClass ini;
    BufferStrawClass straw(BUILTIN_KEY_TEXT, static_cast<int>(std::strlen(BUILTIN_KEY_TEXT)));
    ini.Parse(straw);
    BuiltinPublicKey = ini.Get_Key(true);
    // The program carries only the public half: the private one stays empty.
}

void Register_Boot_Archives()
{
    Open_Archive("KORMVALE.MIX");
    if (MixArchiveClass* local = Open_Without_Disc("LOCAL.MIX")) local->Cache();
    if (MixArchiveClass* hires = Open_Without_Disc("HIRES.MIX")) hires->Cache();
    Open_Without_Disc("NCHIRES.MIX");
}

void Register_Expansion_Archives()
{
    for (const std::string& name : Matching_Archives("SC")) {
        if (MixArchiveClass* archive = Open_Archive(name.c_str())) archive->Cache();
    }
    for (const std::string& name : Matching_Archives("SS")) Open_Archive(name.c_str());
}

void Load_Fonts()
{
    for (int i = 0; i < GAME_FONT_COUNT; ++i) {
        int size = 0;
        const void* data = Game_Data_File(GameFontNames[i], &size);
        GameFonts[i] = data != nullptr && Font_Is_Valid(data, static_cast<size_t>(size)) ? data : nullptr;
    }
    Set_Font(GameFonts[FONT_8POINT]);
}

void Bootstrap()
{
    Set_Palette(BlackPalette);
    if (SearchPathText[0] != '\0') RequiredDisc = -2;
    while (!HasFocus) Peek_Key_Event();
    TheSurfaceList.SurfacesRestored = 0;
    Debug_Screen_Clear();
    Register_Boot_Archives();
    // Without its first archive the game has no texts, schemes or pictures
    // and would run in a black window: the player is told and it ends.
    Require_Archive("KORMVALE.MIX", "Error - the game's data archive KORMVALE.MIX is missing or damaged.");
    Load_Fonts();
    Flush_Key_Events();
    ShapeWork.reset(new uint8_t[SHAPE_WORK_BUFFER_SIZE]);
    Set_Shape_Work_Buffer(ShapeWork.get(), SHAPE_WORK_BUFFER_SIZE);
    Load_Text_Tables();
    int size = 0;
    const void* palette = Game_Data_File("TEMPERAT.PAL", &size);
    if (palette != nullptr && size >= static_cast<int>(PALETTE_BYTES)) {
        Palette_From_Memory(palette, PALETTE_BYTES, GamePalette);
    }
    WhitePalette[0] = BlackPalette[0];
    Register_Expansion_Archives();
    uint8_t* colours = Font_Color_Table();
    colours[0] = 15;
    colours[1] = 14;
    const uint8_t interface_colours[6] = {13, 12, 14, 15, 14, 15};
    std::memcpy(Second_Font_Color_Table() + 6, interface_colours, sizeof(interface_colours));
}

void Init_Mouse()
{
    platform::Show_System_Pointer(false);
    if (TheMouseCursor == nullptr) return;
    const void* shapes = Game_Data_File("MOUSE.SHP");
    if (shapes != nullptr) Set_Cursor_Shape(0, 0, Shape_From_Set(shapes, 0));
    while (Mouse_Hide_Count() > 0) Show_Mouse_Cursor();
    Map.Set_Default_Mouse(0, false);
    while (Mouse_Hide_Count() > 0) Show_Mouse_Cursor();
    Background_Service();
    Hide_Mouse_Cursor();
}

void Register_Archives()
{
    Open_Archive("MAIN.MIX");
    Open_Archive("VANTREL.MIX");
    if (MixArchiveClass::Find_By_Name("GENERAL.MIX") == nullptr) GeneralArchive = Open_Archive("GENERAL.MIX");
    if (MixArchiveClass::Find_By_Name("MOVIES.MIX") == nullptr) MoviesArchive = Open_Archive("MOVIES.MIX");
    ScoresPresent = true;
    ScoresArchive = Open_Archive("SCORES.MIX");
    ThemePlayer.Check_Files();
    Open_Archive("SPEECH.MIX");
    Open_Archive("SOUNDS.MIX");
}

void Size_Type_Heaps()
{
    HouseTypes.Set_Capacity(HOUSE_COUNT, nullptr);
    BuildingTypes.Set_Capacity(BUILDING_COUNT, nullptr);
    AircraftTypes.Set_Capacity(AIRCRAFT_COUNT, nullptr);
    InfantryTypes.Set_Capacity(INFANTRY_COUNT, nullptr);
    BulletTypes.Set_Capacity(BULLET_COUNT, nullptr);
    AnimTypes.Set_Capacity(ANIM_COUNT, nullptr);
    UnitTypes.Set_Capacity(UNIT_COUNT, nullptr);
    VesselTypes.Set_Capacity(VESSEL_COUNT, nullptr);
    TemplateTypes.Set_Capacity(TEMPLATE_COUNT, nullptr);
    TerrainTypes.Set_Capacity(TERRAIN_COUNT, nullptr);
    OverlayTypes.Set_Capacity(OVERLAY_COUNT, nullptr);
    SmudgeTypes.Set_Capacity(SMUDGE_COUNT, nullptr);
}

void Size_Object_Heaps()
{
    Vessels.Set_Capacity(Rules.MaxVessel, nullptr);
    Units.Set_Capacity(Rules.MaxUnit, nullptr);
    Factories.Set_Capacity(Rules.MaxFactory, nullptr);
    Terrains.Set_Capacity(Rules.MaxTerrain, nullptr);
    Templates.Set_Capacity(Rules.MaxTemplate, nullptr);
    Smudges.Set_Capacity(Rules.MaxSmudge, nullptr);
    Overlays.Set_Capacity(Rules.MaxOverlay, nullptr);
    Infantry.Set_Capacity(Rules.MaxInfantry, nullptr);
    Bullets.Set_Capacity(Rules.MaxBullet, nullptr);
    Buildings.Set_Capacity(Rules.MaxBuilding, nullptr);
    Anims.Set_Capacity(Rules.MaxAnim, nullptr);
    Aircraft.Set_Capacity(Rules.MaxAircraft, nullptr);
    Triggers.Set_Capacity(Rules.MaxTrigger, nullptr);
    TeamTypes.Set_Capacity(Rules.MaxTeamType, nullptr);
    Teams.Set_Capacity(Rules.MaxTeam, nullptr);
    Houses.Set_Capacity(HOUSE_HEAP_SIZE, nullptr);
    TriggerTypes.Set_Capacity(Rules.MaxTrigType, nullptr);
    delete[] SpeechBuffer;
    SpeechBuffer = new uint8_t[SPEECH_BUFFER_SIZE];
    // A new buffer holds no line yet, whatever was spoken before it.
    BufferedSpeech = VOX_NONE;
}

void Size_Rules_Type_Heaps(const RulesClass& rules)
{
    WarheadTypes.Set_Capacity(rules.MaxWarhead, nullptr);
    WeaponTypes.Set_Capacity(rules.MaxWeapon, nullptr);
}

std::string Check_Heap_Shortages()
{
    std::string report;
    char line[200];
    auto shortage = [&](const char* key, int capacity, int wanted, const char* what) {
        if (capacity >= wanted) return;
        std::snprintf(line, sizeof(line),
                      "RULES.INI [Maximums] \"%s\" is %d, but the rules create %d %s: %d of them will be missing.\n",
                      key, capacity, wanted, what, wanted - (capacity > 0 ? capacity : 0));
        report += line;
    };
    shortage("Warhead", Rules.MaxWarhead, WARHEAD_COUNT, "warhead types");
    shortage("Weapon", Rules.MaxWeapon, WEAPON_COUNT, "weapon types");
    if (Rules.MaxTrigType <= 0) {
        std::snprintf(line, sizeof(line),
                      "RULES.INI [Maximums] \"TrigType\" is %d: no trigger type of any scenario can be created.\n",
                      Rules.MaxTrigType);
        report += line;
    }
    if (!report.empty()) platform::Debug_Write(report.c_str());
    return report;
}

void Prepare_Movie_Player()
{
    Movie_Default_Config(&MovieSettings);
    // Frames are drawn into the game's own page and copied to the screen by
    // the frame callback.
    MovieSettings.DrawMode = 0;
    MovieSettings.DrawOptions = MOVIE_DRAW_BUFFERED;
    MovieSettings.X = -1;
    MovieSettings.Y = -1;
    MovieSettings.FrameCallback = Movie_Frame_Callback;
    if (HighResMovie) {
        MovieSettings.ImageBuffer = HighResMoviePage.Get_Offset();
        MovieSettings.BufferWidth = 640;
        MovieSettings.BufferHeight = 400;
    } else {
        MovieSettings.ImageBuffer = LowResPage.Get_Offset();
        MovieSettings.BufferWidth = 320;
        MovieSettings.BufferHeight = 200;
    }
    if (SlowPaletteOption) MovieSettings.PlayOptions |= MOVIE_PLAY_SLOW_PALETTE;
    if (DebugScreenOn) MovieSettings.PlayOptions |= MOVIE_PLAY_MONO;
    MovieSettings.SoundObject = Sound_Device();
    MovieSettings.PrimaryBuffer = Sound_Primary_Buffer();
}

void Show_Logo_Movie(int step)
{
    static int last = MOVIE_COUNT;
    Flush_Key_Events();
    if (step == 0) {
        Play_Movie_By_Number(MOVIE_ENGLISH, THEME_NONE, true);
        return;
    }
    // Backwards through the table, 66 left out, and round again past 0.
    last = last <= 0 ? MOVIE_COUNT - 1 : last - 1;
    if (last == 66) last = 65;
    Play_Movie_By_Number(last, THEME_NONE, true);
}

void Load_Title_Screen(bool show)
{
    Load_PCX_Into_View("TITLE.PCX", HiddenView, InterfacePalette.Data());
    if (show) Copy_View(HiddenView, VisibleView);
}

void Load_Remap_Tables()
{
    Clear_View_Locked(LowResPage, 0);
    BufferClass page(LowResPage.Get_Offset(), 320 * 200);
    Load_Packed_Picture("PALETTE.CPS", page, page, nullptr);
    Blit_View_To_View(LowResPage, HiddenView, 0, 0, 0, 0, 320, 200, false);
    for (int i = 0; i < 9; ++i) {
        ColorScheme& scheme = ColorSchemes[i];
        std::memset(&scheme, 0, sizeof(scheme));
        for (int c = 0; c < 256; ++c) scheme.RemapTable[c] = static_cast<uint8_t>(c);
        for (int k = 0; k < 16; ++k) scheme.RemapTable[Grid(k, 0)] = Grid(k, i);
        scheme.BrightColor = Grid(2, i);
        scheme.TextColor = Grid(4, i);
        const int columns[8] = {10, 9, 8, 4, 6, 0, 0, 6};
        for (int k = 0; k < 8; ++k) scheme.FontColors[k] = Grid(columns[k], i);
        // The same eight are the box colours (shadow, fill, corners, highlight,
        // frame, the two bright and the second frame colour), as the tenth and
        // the ninth scheme have theirs; without them every box is black.
        uint8_t* boxes = &scheme.ShadowColor;
        for (int k = 0; k < 8; ++k) boxes[k] = Grid(columns[k], i);
        for (int k = 0; k < 6; ++k) scheme.FontColors[10 + k] = Grid(2 + k, i);
    }
    ColorScheme& metal = ColorSchemes[SCHEME_METAL];
    std::memset(&metal, 0, sizeof(metal));
    for (int c = 0; c < 256; ++c) metal.RemapTable[c] = static_cast<uint8_t>(c);
    metal.BrightColor = Grid(3, 5);
    metal.TextColor = Grid(7, 5);
    for (int k = 0; k < 6; ++k) metal.FontColors[10 + k] = Grid(9 + k, 5);
    const int lent[8] = {15, 14, 13, 9, 11, 5, 5, 11};
    uint8_t* tail = &metal.ShadowColor;
    for (int k = 0; k < 8; ++k) tail[k] = ColorSchemes[5].RemapTable[Grid(lent[k], 5)];
    ColorScheme& grey = ColorSchemes[SCHEME_GREY];
    std::memset(&grey, 4, sizeof(grey));
    for (int k = 0; k < 16; ++k) grey.FontColors[k] = static_cast<uint8_t>(k);
    grey.FontColors[1] = 128;
    grey.FontColors[2] = 12;
    grey.FontColors[3] = 13;
    grey.FontColors[4] = 14;
    grey.FillColor = 0;
    grey.ExtraBrightColor = 128;
    grey.TextColor = 128;
    ColorScheme& eight = ColorSchemes[8];
    for (int k = 0; k < 16; ++k) eight.FontColors[k] = Grid(k, 8);
    const uint8_t fixed[8] = {11, 10, 10, 9, 10, 15, 11, 11};
    std::memcpy(&eight.ShadowColor, fixed, sizeof(fixed));
    eight.BrightColor = 15;
    eight.TextColor = 9;
    GadgetScheme = &ColorSchemes[6];
}

void Cache_Main_Archives()
{
    MixArchiveClass::Cache_By_Name("VANTREL.MIX");
    if (Sound_System_State() > 0 && !QuietMode) MixArchiveClass::Cache_By_Name("SOUNDS.MIX");
    Background_Service();
    One_Time_Init();
}

void One_Time_Init()
{
    Background_Service();
    Map.Init_Once();
    PlayerOptions.Init_Once();
    Session.Init_Once();
    ObjectTypeClass::Init_Once();
    // The types' shapes, once, in the order of the type families (those
    // whose families load shapes of their own).
    BulletTypeClass::Init_Once();
    HouseTypeClass::Init_Once();
    HouseClass::Init_Once();
    AnimTypeClass::Init_Once();
    InfantryTypeClass::Init_Once();
    UnitTypeClass::Init_Once();
    VesselTypeClass::Init_Once();
    AircraftTypeClass::Init_Once();
    BuildingTypeClass::Init_Once();
}

void Create_Types_And_Rules()
{
    Size_Type_Heaps();
    HouseTypeClass::Populate_Heap();
    BuildingTypeClass::Populate_Heap();
    AircraftTypeClass::Populate_Heap();
    InfantryTypeClass::Populate_Heap();
    BulletTypeClass::Populate_Heap();
    AnimTypeClass::Populate_Heap();
    UnitTypeClass::Populate_Heap();
    VesselTypeClass::Populate_Heap();
    TemplateTypeClass::Populate_Heap();
    TerrainTypeClass::Populate_Heap();
    OverlayTypeClass::Populate_Heap();
    SmudgeTypeClass::Populate_Heap();
    {
        QVFileClass file("RULES.INI");
        if (RulesINI.Load(file, false) != QVINIClass::LOAD_FAILED) {
            QVINIClass shipped;
            Read_Rules(Rules, RulesINI, Load_Shipped_Rules(shipped) ? &shipped : nullptr);
        } else {
            // Without the file the types still exist, in default pools.
            Rules.Read_Maximums(RulesINI);
        }
    }
    Check_Heap_Shortages();
    Session.PlayerSlots = Rules.MaxPlayers;
    Size_Object_Heaps();
}

bool Initialize_Game()
{
    // The processor-cycle stopwatches only where the cycle counter is
    // reliable.
    if (Benchmarks == nullptr && Processor_Type() == 2) Benchmarks = new CycleStopwatchClass[CYCLE_TIMER_COUNT];
    Load_Builtin_Keys();
    Bootstrap();
    Init_Mouse();
    Register_Archives();
    // The main archive carries the game's own archive of shapes, dialog
    // frames and buttons: without it every screen after the title would be
    // drawn bare and its boxes over each other. The player is told once and
    // it ends, as for the first archive.
    Require_Archive("VANTREL.MIX", "Error - the game's data archive MAIN.MIX is missing or damaged.");
    Create_Types_And_Rules();
    Prepare_Movie_Player();
    if ((SpecialFlags & SPECIAL_PLAY_INTRO) == 0) {
        Clear_View_Locked(VisiblePage, 0);
        Show_Logo_Movie(0);
        std::memset(ActivePalette.Data(), 1, PALETTE_BYTES);
        Set_Palette(WhitePalette);
    } else {
        std::memset(ActivePalette.Data(), 1, PALETTE_BYTES);
    }
    Load_Remap_Tables();
    Show_Mouse_Cursor();
    if ((SpecialFlags & SPECIAL_PLAY_INTRO) == 0) {
        Hide_Mouse_Cursor();
        Load_Title_Screen(true);
        InterfacePalette.Set_Gradually(30, Background_Service);
        Show_Mouse_Cursor();
        Background_Service();
    }
    Cache_Main_Archives();
    Session.Clear_Scores();
    GamePalette = InterfacePalette;
    AdjustedPalette = InterfacePalette;
    OriginalPalette = InterfacePalette;
    PlayerOptions.Load_Settings();
    return true;
}
