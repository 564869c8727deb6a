// Smudges: marks painted on the ground of a cell under everything else
// (craters, scorch marks, and bibs, the paved foundations of buildings,
// which span several cells), their 15 types, and the short-lived object
// through which a smudge is laid into its cells, with the scenario's
// "SMUDGE" section.
#pragma once

#include <cstddef>

#include "model/heap.h"
#include "model/object.h"
#include "model/qvptr.h"

class INIClass;

constexpr int SMUDGE_NONE = -1;
constexpr int SMUDGE_COUNT = 15;
// The deepest stage of a crater.
constexpr int CRATER_STAGE_MAX = 4;

// The smudge types.
class SmudgeTypeClass;
extern TypedHeapClass<SmudgeTypeClass> SmudgeTypes;

class SmudgeTypeClass : public ObjectTypeClass {
public:
    // A passive ground mark: harmless and immune, in no list.
    SmudgeTypeClass(int id, const char* ini_name, int full_name, uint8_t columns, uint8_t rows, bool crater, bool bib)
        : ObjectTypeClass(RTTI_SMUDGETYPE, id, full_name, ini_name, false, false, true, true, false, false, true),
          Type(int8_t(id)),
          Columns(columns),
          Rows(rows),
          IsCrater(crater),
          IsBib(bib)
    {
    }

    HEAP_ALLOCATION(SmudgeTypes)

    // Copies the 15 prototypes into the type heap, in number order.
    static void Populate_Heap();
    // The type of a number; null for one the heap does not hold.
    static SmudgeTypeClass* From_Index(int type);
    // The first type whose name equals the text, ignoring case; -1 for none
    // or a null text.
    static int Type_From_Name(const char* name);
    static void Init_Once() {}
    // Finds each type's shape for the theater ("%s" with the theater's
    // extension, checked) in the cached archives; nothing is loaded again
    // for the theater loaded last.
    static void Init_Theater(int theater);
    // Offers the editor every smudge with a shape.
    static void Add_All_To_Choice_List();

    // A smudge laid at the centre of the cell with no house; true when the
    // object could be made, whether or not the smudge was laid.
    bool Create_At_Cell(CELL cell, HousesType house = -1) const override;
    ObjectClass* Create_Object(HouseClass* house) const override;
    // The offsets of the cells covered, column by column, ended by
    // REFRESH_EOL; one buffer shared by every call. The image overlaps the
    // same cells.
    const int16_t* Occupied_Cells(bool placement = false) const override;
    const int16_t* Overlapped_Cells() const override { return Occupied_Cells(); }
    // The editor's picture: the cells of the smudge, 24 pixels each.
    void Draw_Icon(int x, int y, int window, HousesType house) const override;
    // Draws a frame with its top-left at (x, y) of the tactical view.
    void Draw_Frame(int x, int y, int frame) const;

    const char* Name() const { return IniName; }

    int8_t Type;
    int32_t Columns;
    int32_t Rows;
    uint32_t IsCrater : 1;
    uint32_t IsBib : 1;
};
QVPTR_HEAP(SmudgeTypeClass);

// A smudge (crater, scorch mark, bib) while it is being placed: put down,
// it records itself in its cells and deletes itself at once, so one heap
// slot serves.
class SmudgeClass;
extern TypedHeapClass<SmudgeClass> Smudges;

class SmudgeClass : public ObjectClass {
public:
    SmudgeClass() : ObjectClass(RTTI_SMUDGE, Smudges.ID(this)) {}
    // A smudge of the type laid at the coordinate for the house (-1 none;
    // the house is given to a bib's cells), unless the coordinate is -1.
    // Once placed the object no longer exists; one that could not be placed
    // deletes itself too.
    SmudgeClass(int type, COORDINATE coord, int house = -1);
    ~SmudgeClass() override;

    const ObjectTypeClass& Type_Class() const override;
    // Putting down: a bib takes its cells whatever they held; a crater or
    // scorch mark only cells clear for tracked movement, where a crater
    // deepens a crater and a new one takes the crater of its spot in the
    // cell. The object deletes itself.
    bool Mark_On_Map(MarkType mark) override;
    // Takes a bib off the cells whose top-left cell is given (cells holding
    // a wall keep theirs); nothing for another type.
    void Disown(CELL cell);

    static void Clear_All() { Smudges.Release_All(); }
    // Reads "SMUDGE": name,cell,data entries; bad entries are skipped.
    static void Read_Scenario_Section(INIClass& ini);
    // Writes every cell's smudge but the bibs.
    static void Write_Scenario_Section(INIClass& ini);

    HEAP_ALLOCATION(Smudges)

    QVPtr<SmudgeTypeClass> Class;

    // The house given to a bib's cells while it is laid.
    static int8_t SmudgeOwner;
};
QVPTR_HEAP(SmudgeClass);
