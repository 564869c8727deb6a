/*
 * Builds the table of template rows, fills the type heap from it, loads icon sets for a theater
 * and paints templates into map cells. Populate_Heap must run before From_Index can find a type,
 * and Init_Theater before one can be drawn or painted, since ImageData, Columns and Rows are set
 * there. Painting goes from Create_At_Cell through the TemplateClass constructor and Unlimbo to
 * Mark_On_Map, which writes the cells and deletes the object. The outcome therefore comes back in
 * the static Painted, while NoLift keeps the object's own removal from wiping the fresh cells.
 */
#include "terrain/template.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/mapedit.h"
#include "library/iconcache.h"
#include "library/iconset.h"
#include "library/mix.h"
#include "library/buffer.h"
#include "library/textwin.h"
#include "model/names.h"
#include "shell/gameassert.h"
#include "shell/loop.h"

namespace {

// The land of each icon land code.
constexpr uint8_t LandOfCode[16] = {0, 0, 0, 0, 0, 0, 6, 0, 3, 1, 2, 8, 0, 0, 7, 0};

// Mask has one bit per theater number: 3 admits theaters 0 and 1, 4 only theater 2, 7 the first
// three. IniName is also the stem of the icon set's file name.
struct TemplateRow {
    uint16_t Number;
    uint8_t Mask;
    int Text;
    char IniName[24];
};

// Digits is the least width, padded with zeros: stem "SH" with 2 digits gives SH01, "B" with 1
// gives B1, "ARRO" with 4 gives ARRO0001. The number is the row count before the push, so it
// equals the row's index.
void Add_Range(std::vector<TemplateRow>& rows, const char* stem, int first, int last, int digits, uint8_t mask, int text)
{
    for (int i = first; i <= last; i++) {
        TemplateRow row{uint16_t(rows.size()), mask, text, {}};
        std::snprintf(row.IniName, sizeof row.IniName, "%s%0*d", stem, digits, i);
        rows.push_back(row);
    }
}

void Add_Names(std::vector<TemplateRow>& rows, std::initializer_list<const char*> names, uint8_t mask, int text)
{
    for (const char* name : names) {
        TemplateRow row{uint16_t(rows.size()), mask, text, {}};
        std::snprintf(row.IniName, sizeof row.IniName, "%s", name);
        rows.push_back(row);
    }
}

// The 400 rows, in number order.
const std::vector<TemplateRow>& Template_Rows()
{
    // The order of these calls fixes the numbers: CLEAR1 is 0, SH01 is 3, XTRA0016 is 399. Cells
    // store these numbers, so a row added in the middle would shift every later template.
    static const std::vector<TemplateRow> rows = [] {
        std::vector<TemplateRow> r;
        Add_Names(r, {"CLEAR1"}, 7, 29);
        Add_Names(r, {"W1", "W2"}, 3, 30);
        Add_Range(r, "SH", 1, 56, 2, 3, 377);
        Add_Range(r, "WC", 1, 38, 2, 3, 377);
        Add_Range(r, "B", 1, 6, 1, 3, 32);
        Add_Names(r, {"P01", "P02", "P03", "P04", "P07", "P08", "P13", "P14", "P15"}, 3, 33);
        Add_Range(r, "RV", 1, 13, 2, 3, 34);
        Add_Names(r, {"FALLS1", "FALLS1A", "FALLS2", "FALLS2A", "FORD1", "FORD2"}, 3, 34);
        Add_Names(r, {"BRIDGE1", "BRIDGE1D", "BRIDGE2", "BRIDGE2D"}, 3, 456);
        Add_Range(r, "S", 1, 38, 2, 3, 32);
        Add_Range(r, "D", 1, 43, 2, 3, 31);
        Add_Range(r, "RF", 1, 11, 2, 3, 20);
        // D44 and D45 stand apart from D01 to D43 because their numbers are 227 and 228, after the
        // RF rows.
        Add_Names(r, {"D44", "D45"}, 3, 31);
        Add_Names(r, {"RV14", "RV15"}, 3, 34);
        Add_Range(r, "RC", 1, 4, 2, 3, 34);
        Add_Names(r, {"BR1A", "BR1B", "BR1C", "BR2A", "BR2B", "BR2C", "BR3A", "BR3B", "BR3C", "BR3D", "BR3E", "BR3F"},
                  3, 456);
        Add_Range(r, "F", 1, 6, 2, 3, 34);
        Add_Range(r, "ARRO", 1, 15, 4, 4, 464);
        Add_Range(r, "FLOR", 1, 7, 4, 4, 464);
        Add_Range(r, "GFLR", 1, 5, 4, 4, 464);
        Add_Range(r, "GSTR", 1, 11, 4, 4, 464);
        Add_Range(r, "LWAL", 1, 27, 4, 4, 464);
        Add_Range(r, "STRP", 1, 11, 4, 4, 464);
        Add_Range(r, "WALL", 1, 49, 4, 4, 464);
        Add_Names(r, {"BRIDGE1H", "BRIDGE2H", "BR1X", "BR2X", "BRIDGE1X", "BRIDGE2X"}, 3, 456);
        Add_Range(r, "XTRA", 1, 16, 4, 4, 464);
        return r;
    }();
    return rows;
}

}  // namespace

void TemplateTypeClass::Populate_Heap()
{
    // The pointers are not kept here: the objects live in the TemplateTypes heap, which is the way
    // to reach them later.
    for (const TemplateRow& row : Template_Rows()) new TemplateTypeClass(row.Number, row.Mask, row.IniName, row.Text);
}

TemplateTypeClass* TemplateTypeClass::From_Index(int type)
{
    if (type < 0 || type >= TEMPLATE_COUNT || !TemplateTypes.Is_Allocated(type)) return nullptr;
    return TemplateTypes.Raw_Ptr(type);
}

uint16_t TemplateTypeClass::From_Name(const char* name)
{
    if (name == nullptr) return 0xFFFF;
    // Searches the static rows, not the heap, so it also works before Populate_Heap.
    for (const TemplateRow& row : Template_Rows()) {
        if (Same_Name(row.IniName, name)) return row.Number;
    }
    return 0xFFFF;
}

void TemplateTypeClass::Init_Theater(TheaterType theater)
{
    if (theater < 0 || theater >= THEATER_COUNT) return;
    // The cache may still point into the last theater's archive.
    Invalidate_Icon_Cache();
    for (int i = 0; i < TemplateTypes.Count(); i++) {
        TemplateTypeClass* type = TemplateTypes.Active_Ptr(i);
        // Cleared before the mask test, so a type the new theater lacks cannot keep a pointer to
        // the old set. Its Columns and Rows do stay as they were, which is why users of the size
        // test the image first.
        type->ImageData = nullptr;
        if ((type->TheaterMask & (1 << theater)) == 0) continue;
        char name[40];
        std::snprintf(name, sizeof name, "%s.%s", type->IniName, Theaters[theater].Suffix);
        const void* set = Find_Icon_Set(name);
        type->ImageData = set;
        if (set != nullptr) {
            Add_Icon_Set_To_Cache(set, true);
            type->Columns = uint8_t(Icon_Map_Width(set));
            type->Rows = uint8_t(Icon_Map_Height(set));
        } else {
            type->Columns = 0;
            type->Rows = 0;
        }
    }
}

void TemplateTypeClass::Add_All_To_Choice_List()
{
    for (int i = 0; i < TemplateTypes.Count(); i++) {
        TemplateTypeClass* type = TemplateTypes.Active_Ptr(i);
        if (type->ImageData != nullptr) Map.Add_To_Choice_List(type);
    }
}

uint8_t TemplateTypeClass::Land_Type(int icon) const
{
    if (ImageData == nullptr) return 0;
    int positions = Icon_Map_Width(ImageData) * Icon_Map_Height(ImageData);
    if (positions <= 0 || icon < 0) return 0;
    // The position wraps round the icon map: in a 2 x 2 map, icon 5 reads the code of position 1.
    int code = Icon_Set_Land_Codes(ImageData)[icon % positions];
    // Codes outside 0 to 15 count as land 0, as do the table's unlisted ones; code 10, for
    // example, gives land 2.
    return code >= 0 && code < 16 ? LandOfCode[code] : 0;
}

int TemplateTypeClass::Icon_Map_Entry(int icon) const
{
    // The position must pass two limits, the size stored at load time here and the size in the
    // icon set below, before the map is read.
    if (ImageData == nullptr || icon < 0 || icon >= Columns * Rows) return 255;
    int positions = Icon_Map_Width(ImageData) * Icon_Map_Height(ImageData);
    if (icon >= positions) return 255;
    return Icon_Set_Map(ImageData)[icon];
}

const int16_t* TemplateTypeClass::Occupied_Cells(bool) const
{
    // 13 x 8 is the largest template the icon map may hold a byte for; the
    // buffer takes any map of up to 255 positions.
    static int16_t list[256 + 1];
    int n = 0;
    if (ImageData != nullptr && Columns > 0) {
        for (int i = 0; i < Columns * Rows && n < 256; i++) {
            // In a template 3 wide, position 4 is column 1 of row 1 and gives offset 129. Holes
            // are left out. The next call on any type overwrites the list, so it must be used or
            // copied before then.
            if (Icon_Map_Entry(i) != 255) list[n++] = int16_t((i % Columns) + 128 * (i / Columns));
        }
    }
    list[n] = REFRESH_EOL;
    return list;
}

bool TemplateTypeClass::Create_At_Cell(CELL cell, HousesType) const
{
    if (new TemplateClass(Type, cell) == nullptr) return false;
    // The object has already deleted itself when new returns, so its pointer may only be compared
    // with null, never followed.
    return TemplateClass::Painted;
}

// Cell -1 makes the constructor stop before Unlimbo, so the object stays alive and unpainted.
ObjectClass* TemplateTypeClass::Create_Object(HouseClass*) const { return new TemplateClass(Type, -1); }

void TemplateTypeClass::Draw_Icon(int x, int y, int window, HousesType) const
{
    if (ImageData == nullptr || DrawPage == nullptr || window < 0 || window >= TEXT_WINDOWS) return;
    int w = Columns < 1 ? 1 : Columns > 13 ? 13 : Columns;
    int h = Rows < 1 ? 1 : Rows > 8 ? 8 : Rows;
    bool half = w > 3 || h > 3;
    int size = half ? 12 : 24;
    // Half the drawn width is taken off to centre the picture. Five columns at half size cover 60
    // pixels, so left is x - 30; two columns at full size cover 48, so it is x - 24.
    int left = x - (w * 24) / (half ? 4 : 2) + TextWindowTable[window][WINDOWX];
    int top = y - (h * 24) / (half ? 4 : 2) + TextWindowTable[window][WINDOWY];
    // Each icon is drawn whole into a scratch square first, then copied,
    // every other pixel at half size.
    static uint8_t square[24 * 24];
    PixelBufferClass scratch(24, 24, square, int32_t(sizeof square));
    ViewPortClass& page = *DrawPage;
    if (!page.Lock()) return;
    for (int i = 0; i < w * h; i++) {
        if (Icon_Map_Entry(i) == 255) continue;
        // Wiped for each icon, so no pixel of the previous one can remain. The copy below is
        // opaque and writes zero pixels to the page too.
        std::memset(square, 0, sizeof square);
        ::Draw_Icon(scratch, ImageData, i, 0, 0, nullptr, 0, 0, 24, 24);
        int gx = left + (i % w) * size;
        int gy = top + (i / w) * size;
        uint8_t* base = page.Get_Offset();
        for (int row = 0; row < size; row++) {
            int py = gy + row;
            if (py < 0 || py >= page.Get_Height()) continue;
            for (int column = 0; column < size; column++) {
                int px = gx + column;
                if (px < 0 || px >= page.Get_Width()) continue;
                int step = half ? 2 : 1;
                // At half size, row 5 and column 3 read the pixel at row 10, column 6 of the
                // square.
                base[size_t(py) * size_t(page.Stride()) + size_t(px)] = square[(row * step) * 24 + column * step];
            }
        }
    }
    page.Unlock();
}

namespace {

// The range test comes first, so In_Playfield is only asked about numbers inside the map.
bool Cell_In_Map_Playfield(int cell) { return cell >= 0 && cell < MAP_CELL_TOTAL && Map.In_Playfield(cell); }

}  // namespace

bool TemplateClass::NoLift = false;
bool TemplateClass::Painted = false;

TemplateClass::TemplateClass(int type, CELL cell) : TemplateClass()
{
    Class = TemplateTypeClass::From_Index(type);
    if (cell == -1) return;
    // Reset before the attempt, so a missing type or a refused placement reads as not painted.
    // Only Mark_On_Map sets it to true.
    Painted = false;
    if (Class.Is_Valid()) Unlimbo(Cell_Center_Coord(cell), 0);
    // A template that could not be painted is not kept: it would hold the
    // heap's one slot and every later template would fail.
    if (IsActive) delete this;
}

TemplateClass::~TemplateClass()
{
    // Limbo needs Class still set, because Mark_On_Map reads the type to find the cells to lift.
    if (GameRunning && IsActive && Class.Is_Valid()) Limbo();
    Class = QVPtr<TemplateTypeClass>();
}

const ObjectTypeClass& TemplateClass::Type_Class() const
{
    if (!Class.Is_Valid()) return ObjectClass::Type_Class();
    return *Class;
}

bool TemplateClass::Mark_On_Map(MarkType mark)
{
    GAME_ASSERT(Templates.ID(this) == ID);
    GAME_ASSERT(IsActive);
    const TemplateTypeClass* type = Class;
    if (type == nullptr || Image_Data() == nullptr) return false;
    if (!ObjectClass::Mark_On_Map(mark)) return false;
    CELL origin = Cell_Of_Coord(Coord);
    for (int r = 0; r < type->Rows; r++) {
        for (int c = 0; c < type->Columns; c++) {
            int cell = uint16_t(origin + 128 * r + c);
            if (!Cell_In_Map_Playfield(cell) || !Map.Is_Valid_Cell(cell)) continue;
            int position = c + r * type->Columns;
            if (type->Icon_Map_Entry(position) == 255) continue;
            CellClass& target = Map[CELL(cell)];
            if (mark == MARK_LIFT && !NoLift) {
                // A cell painted over by another template since then no longer matches and keeps
                // its newer ground.
                if (target.TemplateType == type->Type && target.TemplateIcon == position) {
                    target.TemplateType = TEMPLATE_NONE;
                    target.TemplateIcon = 0;
                }
            } else if (mark == MARK_PLACE) {
                target.TemplateType = type->Type == 0 ? TEMPLATE_NONE : type->Type;
                target.TemplateIcon = type->Type == 0 ? 0 : uint8_t(position);
                target.OverlayType = CELL_OVERLAY_NONE;
                target.OverlayData = 0;
                target.SmudgeType = CELL_SMUDGE_NONE;
                target.SmudgeData = 0;
            }
            target.Redraw_Objects();
            // Comes after the template and overlay are written, so the land is worked out from the
            // new contents.
            target.Recalc_Land_Type();
        }
    }
    if (mark == MARK_PLACE) {
        Painted = true;
        // The delete runs the destructor, whose Limbo lifts the template again; without this flag
        // that would clear the cells just painted. After the delete only statics and locals may be
        // touched.
        NoLift = true;
        delete this;
        NoLift = false;
    }
    return true;
}
