/*
 * Works out what an explosion does: how much damage gets through, which objects, overlays and
 * bridges it touches, and which animation shows it. Damage_Area calls Damage_At_Coord for the
 * playfield cells of a square, and that gathers the objects around one coordinate and passes them
 * the raw damage together with their distance. Modify_Damage turns such a pair into the final
 * figure by warhead and armour. Unknown warheads and the no-damage flag end the damage functions
 * early with no effect.
 */
#include "model/combat.h"

#include <cstdint>

#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/weapon.h"
#include "model/object.h"
#include "model/techno.h"
#include "shell/scenario.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "shell/rules.h"
#include "shell/special.h"

int Modify_Damage(int damage, int warhead, int armor, int distance)
{
    if (damage == 0 || (SpecialFlags & SPECIAL_NO_DAMAGE) != 0) return 0;
    const WarheadTypeClass* head = WarheadTypeClass::Type_By_Index(warhead);
    if (head == nullptr) return 0;

    // Negative damage skips the armour factors and the fall-off. This test stands before armour
    // numbers out of range are turned into 0, so such a number does not pass as armour 0 here.
    if (damage < 0) return (distance < 8 && armor == 0) ? damage : 0;

    if (armor < 0 || armor >= WARHEAD_ARMOR_COUNT) armor = 0;
    // The product is taken in 64 bits: rules values may be as large as an
    // int holds, and a factor of up to 256 would overflow 32 bits.
    int64_t result = (int64_t(damage) * head->Verses[armor].Raw() + 128) >> 8;
    // A result that rounds to 0 stays 0; the minimum below does not lift it.
    if (result != 0) {
        // With a Spread of 3 a step is 15 leptons, so at a distance of 45 d is 3 and a result of
        // 90 becomes 30. Steps 0 and 1 both leave the result whole.
        int64_t step = head->Spread == 0 ? 2 : int64_t(head->Spread) * 5;
        if (step < 1) step = 1;  // a negative spread falls off as 0 does not: every lepton
        int64_t d = distance / step;
        if (d < 0) d = 0;
        if (d > 16) d = 16;
        if (d != 0) result /= d;
        // The minimum holds only within the first four steps, under 60 leptons for a Spread of 3;
        // farther out the result may fall to 0.
        if (d < 4 && result < Rules.MinDamage) result = Rules.MinDamage;
    }
    return int(result < Rules.MaxDamage ? result : Rules.MaxDamage);
}

namespace {

// The bridge pieces that can still fall.
constexpr uint16_t IntactBridges[] = {131, 378, 133, 379, 235, 236, 238, 239, 241, 242};

constexpr int WARHEAD_HE = 1;
constexpr int WARHEAD_AP = 2;
constexpr int WARHEAD_FIRE = 3;

// The explosion animations by their type numbers.
constexpr int ANIM_FRAG1 = 2;
constexpr int ANIM_VEH_HIT1 = 3;
constexpr int ANIM_VEH_HIT2 = 4;
constexpr int ANIM_VEH_HIT3 = 5;
constexpr int ANIM_ART_EXP1 = 6;
constexpr int ANIM_NAPALM1 = 7;
constexpr int ANIM_NAPALM2 = 8;
constexpr int ANIM_NAPALM3 = 9;
constexpr int ANIM_PIFF = 11;
constexpr int ANIM_PIFFPIFF = 12;
constexpr int ANIM_FLAK = 69;
constexpr int ANIM_H2O_EXP1 = 70;
constexpr int ANIM_H2O_EXP2 = 71;
constexpr int ANIM_H2O_EXP3 = 72;

// The most objects one explosion reaches.
constexpr int EXPLOSION_VICTIMS = 32;

bool Is_Intact_Bridge(uint16_t type)
{
    for (uint16_t bridge : IntactBridges) {
        if (bridge == type) return true;
    }
    return false;
}

int Clamp_Int(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int(value);
}

}  // namespace

void Damage_At_Coord(COORDINATE coord, int damage, TechnoClass* source, int warhead)
{
    if (damage == 0 || (SpecialFlags & SPECIAL_NO_DAMAGE) != 0) return;
    const WarheadTypeClass* head = WarheadTypeClass::Type_By_Index(warhead);
    if (head == nullptr) return;
    CELL centre = Cell_Of_Coord(coord);
    if (!Map.Is_Valid_Cell(centre)) return;

    // Every victim is gathered before the first is hurt: a hit may destroy
    // objects and change the cells' lists.
    ObjectClass* victims[EXPLOSION_VICTIMS];
    int count = 0;
    // Direction -1 stands for the centre cell. It is searched first, so its objects have the first
    // claim on the 32 places.
    for (int direction = -1; direction < 8 && count < EXPLOSION_VICTIMS; ++direction) {
        CELL cell = direction < 0 ? centre : Adjacent_Cell(centre, direction);
        if (cell < 0 || !Map.Is_Valid_Cell(cell)) continue;
        for (ObjectClass* object = Map[cell].OccupierPtr; object != nullptr && count < EXPLOSION_VICTIMS;
             object = object->Next) {
            // The mark keeps an object from being gathered twice if it turns up in more than one
            // list. The source is left out of its own explosion.
            if (object->IsToDamage || object == static_cast<ObjectClass*>(source)) continue;
            object->IsToDamage = 1;
            victims[count++] = object;
        }
    }

    // Read before the first hit, because the hits may change the list. It is only compared, so it
    // does no harm if that object is destroyed meanwhile.
    ObjectClass* first = Map[centre].OccupierPtr;
    for (int index = 0; index < count; ++index) {
        ObjectClass* object = victims[index];
        // Cleared before the test for a live object, so no gathered victim keeps the mark.
        object->IsToDamage = 0;
        // An earlier hit in this loop may have destroyed this one.
        if (!object->IsActive) continue;
        int distance = (object->What_Am_I() == RTTI_BUILDING && object == first)
                           ? 0
                           : Distance_Between(coord, object->Center_Coord());
        // A cell is 256 leptons wide, so the reach is one and a half cells from the coordinate.
        if (object->IsDown && !object->IsInLimbo && distance < 384) {
            // Each victim gets its own copy, so the next one starts again from the full damage.
            int hit = damage;
            object->Take_Damage(hit, distance, warhead, source, false);
        }
    }

    CellClass& cell = Map[centre];
    if (cell.OverlayType != CELL_OVERLAY_NONE) {
        const OverlayTypeClass* overlay = OverlayTypeClass::From_Index(cell.OverlayType);
        if (overlay != nullptr) {
            if (overlay->IsOre && head->IsOreBreaker) cell.Take_Ore(damage / 10);
            if ((overlay->IsWall && head->IsWallBreaker) || (overlay->IsWooden && head->IsWoodBreaker)) {
                cell.Damage_Wall(damage);
            }
        }
    }

    // The random number is drawn only when the template and the warhead both qualify, so other
    // hits do not advance the scenario's random sequence.
    if (Is_Intact_Bridge(cell.TemplateType) && (warhead == WARHEAD_HE || warhead == WARHEAD_AP)) {
        if (CurrentScenario.SyncRandom(1, Rules.BridgeStrength) < damage) Map.Destroy_Bridge_At(centre);
    }
}

void Damage_Area(COORDINATE coord, uint16_t radius, int damage, TechnoClass* source, int warhead)
{
    // Rounds up to whole cells: a radius of 256 gives 1, 257 gives 2.
    int r = (int(radius) + 255) >> 8;
    int cx = Coord_X(coord) >> 8;
    int cy = Coord_Y(coord) >> 8;
    for (int i = -r; i <= r; ++i) {
        for (int j = -r; j <= r; ++j) {
            int x = cx + i;
            int y = cy + j;
            // Tested before the cell number is formed, since an x of -1 would otherwise name the
            // last cell of the row above.
            if (x < 0 || x >= MAP_CELL_W || y < 0 || y >= MAP_CELL_H) continue;
            CELL cell = CELL(x + MAP_CELL_W * y);
            if (!Map.In_Playfield(cell)) continue;

            // The distance in whole cells from the centre of the square.
            int dx = i < 0 ? -i : i;
            int dy = j < 0 ? -j : j;
            // The longer side plus half the shorter approximates the distance without a square
            // root: 2 by 2 gives 3, 2 by 1 gives 2.
            int dist = dx > dy ? dx + dy / 2 : dy + dx / 2;
            // Only the centre cell has a dist of 0. Its factor of 0 leads to a share of 256, the
            // full damage, and neither division meets a zero.
            int factor = dist == 0 ? 0 : (r * 256) / dist;
            int64_t share = (factor == 0 || factor == 256) ? 256 : (256 * 256) / factor;
            int cell_damage = Clamp_Int((share * damage + 128) >> 8);

            COORDINATE centre = Cell_Center_Coord(cell);
            // This call also reaches objects in neighbouring cells, so one object may be hit
            // several times by a single area.
            Damage_At_Coord(centre, cell_damage, source, warhead);

            // The damage of this cell decides, not the damage passed in, and a mark is made only
            // while the smudge heap has room.
            if (warhead == WARHEAD_FIRE && cell_damage > 100 && Smudges.Count() < Smudges.Length()) {
                int type = CurrentScenario.SyncRandom(6, 11);
                // The mark lays itself into the cell and is gone.
                new SmudgeClass(type, centre, -1);
            }
        }
    }
}

int Choose_Explosion_Anim(int damage, int warhead, int land)
{
    if (damage == 0) return -1;
    const WarheadTypeClass* head = WarheadTypeClass::Type_By_Index(warhead);
    if (head == nullptr) return -1;

    static constexpr int WATER[3] = {ANIM_H2O_EXP3, ANIM_H2O_EXP2, ANIM_H2O_EXP1};
    static constexpr int FIRE[3] = {ANIM_NAPALM1, ANIM_NAPALM2, ANIM_NAPALM3};
    static constexpr int SHELL[3] = {ANIM_VEH_HIT3, ANIM_VEH_HIT2, ANIM_FRAG1};
    static constexpr int BLAST[3] = {ANIM_VEH_HIT1, ANIM_VEH_HIT2, ANIM_ART_EXP1};

    // The damage held to the kind's cap, as a fraction of the cap, picks
    // one of three entries in thirds (the cap itself the last).
    auto pick = [&](const int* list, int cap) {
        // With a cap of 90, a damage of 30 gives fraction 85 and entry 0, 31 gives 88 and entry 1,
        // and 61 gives 173 and entry 2. The cap itself would give 3, which is why the index is
        // held to 2.
        int capped = damage < 0 ? 0 : damage > cap ? cap : damage;
        int fraction = capped * 256 / cap;
        int index = fraction * 3 / 256;
        return list[index > 2 ? 2 : index];
    };
    bool water = land == LAND_WATER;
    switch (head->Explosion) {
        case 1: return ANIM_PIFF;
        case 2: return damage > 15 ? ANIM_PIFFPIFF : ANIM_PIFF;
        case 3:
            // A land of -1 is answered before the lists are consulted; kinds 1, 2 and 6 do not
            // look at the land at all.
            if (land == -1) return ANIM_FLAK;
            return pick(water ? WATER : FIRE, 150);
        case 4:
            if (land == -1) return ANIM_FLAK;
            return pick(water ? WATER : SHELL, 90);
        case 5:
            if (land == -1) return ANIM_FLAK;
            return pick(water ? WATER : BLAST, 130);
        case 6: return ANIM_ATOM_BLAST;
        default: return -1;
    }
}
