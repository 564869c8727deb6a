#include "terrain/template.h"

#include <cstdio>
#include <vector>

#include "editor/mapedit.h"
#include "library/iconcache.h"
#include "library/iconset.h"
#include "library/mix.h"
#include "model/names.h"

namespace {

// The land of each icon land code.
constexpr uint8_t LandOfCode[16] = {0, 0, 0, 0, 0, 0, 6, 0, 3, 1, 2, 8, 0, 0, 7, 0};

struct TemplateRow {
    uint16_t Number;
    uint8_t Mask;
    int Text;
    char IniName[24];
};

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
        type->ImageData = nullptr;
        if ((type->TheaterMask & (1 << theater)) == 0) continue;
        char name[40];
        std::snprintf(name, sizeof name, "%s.%s", type->IniName, Theaters[theater].Suffix);
        const void* set = MixArchiveClass::Retrieve(name);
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

uint8_t TemplateTypeClass::Land_Type(int icon) const
{
    if (ImageData == nullptr) return 0;
    int positions = Icon_Map_Width(ImageData) * Icon_Map_Height(ImageData);
    if (positions <= 0 || icon < 0) return 0;
    int code = Icon_Set_Land_Codes(ImageData)[icon % positions];
    return code >= 0 && code < 16 ? LandOfCode[code] : 0;
}

int TemplateTypeClass::Icon_Map_Entry(int icon) const
{
    if (ImageData == nullptr || icon < 0 || icon >= Columns * Rows) return 255;
    int positions = Icon_Map_Width(ImageData) * Icon_Map_Height(ImageData);
    if (icon >= positions) return 255;
    return Icon_Set_Map(ImageData)[icon];
}

bool TemplateTypeClass::Create_At_Cell(CELL cell, int) const
{
    TemplateClass* painter = new TemplateClass();
    if (painter == nullptr) return false;
    if (ImageData != nullptr && Map.Is_Valid_Cell(cell)) {
        for (int r = 0; r < Rows; r++) {
            for (int c = 0; c < Columns; c++) {
                int at = cell + 128 * r + c;
                if (at < 0 || at >= MAP_CELL_TOTAL || !Map.In_Playfield(at) || !Map.Is_Valid_Cell(at)) continue;
                int position = c + r * Columns;
                if (Icon_Map_Entry(position) == 255) continue;
                CellClass& target = Map[CELL(at)];
                target.TemplateType = Type == 0 ? TEMPLATE_NONE : Type;
                target.TemplateIcon = Type == 0 ? 0 : uint8_t(position);
                target.OverlayType = CELL_OVERLAY_NONE;
                target.OverlayData = 0;
                target.SmudgeType = CELL_SMUDGE_NONE;
                target.SmudgeData = 0;
                target.Redraw_Objects();
                target.Recalc_Land_Type();
            }
        }
    }
    delete painter;
    return true;
}
