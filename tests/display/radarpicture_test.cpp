// The radar's kept picture over a skirmish played in-process: between
// complete redraws the radar keeps its picture and draws again only the
// cells that changed, so after any stretch of play its picture must be
// the one a drawing of every cell makes. The game moves, builds, destroys,
// reveals the shroud, grows ore, scrolls and zooms; the kit's skirmish map
// with three computer houses, the headless display and the manual clock.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "display/radar.h"
#include "houses/house.h"
#include "library/buffer.h"
#include "model/logic.h"
#include "model/target.h"
#include "shell/loop.h"
#include "support/kitgame.h"
#include "ui/options.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

class RadarPicture : public ::testing::Test, public testsupport::KitGame {
protected:
    RadarPicture() { PlayerOptions.GameSpeed = 0; }
    ~RadarPicture() override { PlayerOptions.GameSpeed = 3; }

    // The radar's map area on the hidden page.
    static std::vector<uint8_t> Area()
    {
        std::vector<uint8_t> out;
        HiddenView.Lock();
        int left = Map.WindowX + Map.MapInsetX;
        int top = Map.WindowY + Map.MapInsetY;
        for (int y = top; y < top + Map.MapAreaHeight; y++) {
            const uint8_t* row = HiddenView.Get_Offset() + size_t(y) * size_t(HiddenView.Stride());
            out.insert(out.end(), row + left, row + left + Map.MapAreaWidth);
        }
        HiddenView.Unlock();
        return out;
    }
    // A complete redraw from the kept picture against one that draws every
    // cell: the first cell whose square differs, or "" when none does.
    static std::string Stale_Cell()
    {
        Map.RadarClass::Draw_Layer(true);
        std::vector<uint8_t> kept = Area();
        RadarFullRedraw = true;
        Map.RadarClass::Draw_Layer(true);
        std::vector<uint8_t> whole = Area();
        for (size_t i = 0; i < kept.size(); i++) {
            if (kept[i] == whole[i]) continue;
            int x = int(i) % Map.MapAreaWidth - Map.ImageOffsetX;
            int y = int(i) / Map.MapAreaWidth - Map.ImageOffsetY;
            int z = Map.ZoomFactor;
            return "cell (" + std::to_string(x / z + Map.ViewCellX) + ", " + std::to_string(y / z + Map.ViewCellY) +
                   ") shows " + std::to_string(kept[i]) + " for " + std::to_string(whole[i]);
        }
        return "";
    }
    template <class Heap>
    static auto* Any(Heap& heap, std::mt19937& random)
    {
        using Object = std::remove_reference_t<decltype(*heap.Active_Ptr(0))>;
        if (heap.Count() == 0) return static_cast<Object*>(nullptr);
        return heap.Active_Ptr(std::uniform_int_distribution<int>(0, heap.Count() - 1)(random));
    }
};

TEST_F(RadarPicture, AKeptPictureEqualsADrawingOfEveryCellThroughAGame)
{
    Skirmish_Session(2, true, 6);
    ASSERT_TRUE(Begin("SCM01EA.INI"));
    // The radar on, and the satellite keeps it on without a dome.
    PlayerPtr->IsGPSActive = 1;
    Map.Radar_Activate(3);
    // The map, not the list of players a multiplayer radar starts with.
    Map.Flag_To_Redraw(false);
    for (int f = 0; f < 10; ++f) Main_Loop();
    ASSERT_TRUE(Map.RadarOn);
    ASSERT_FALSE(Map.ShowingNames);

    // The other houses' bases seen, the ground between them still dark.
    for (int i = 0; i < Buildings.Count(); ++i) {
        Map.Reveal_Area(Cell_Of_Coord(Buildings.Active_Ptr(i)->Center_Coord()), 4, PlayerPtr, false);
    }
    std::mt19937 random(43);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto any_cell = [&] {
        return CELL((Map.PlayfieldY + pick(0, Map.PlayfieldHeight - 1)) * 128 + Map.PlayfieldX +
                    pick(0, Map.PlayfieldWidth - 1));
    };
    int destroyed = 0;
    int built = 0;
    int captured = 0;
    bool zoomed_both = false;
    bool was_zoomed = Map.Zoomed;
    for (int round = 0; round < 60; ++round) {
        switch (round % 6) {
        case 0: {
            // Units sent across the map: they move, reveal and meet others.
            for (int n = 0; n < 6; ++n) {
                FootClass* foot = n % 2 == 0 ? static_cast<FootClass*>(Any(Units, random))
                                             : static_cast<FootClass*>(Any(Infantry, random));
                if (foot == nullptr || foot->IsInLimbo) continue;
                foot->Assign_Mission(MISSION_MOVE);
                foot->Assign_Destination(Cell_As_Target(any_cell()));
            }
            break;
        }
        case 1: {
            // Something of any house destroyed: wrecks, survivors, burnt ground.
            TechnoClass* victim = pick(0, 2) == 0 ? static_cast<TechnoClass*>(Any(Buildings, random))
                                                  : pick(0, 1) == 0 ? static_cast<TechnoClass*>(Any(Units, random))
                                                                    : static_cast<TechnoClass*>(Any(Infantry, random));
            if (victim != nullptr && !victim->IsInLimbo) {
                int damage = 10000;
                if (victim->Take_Damage(damage, 0, 1, nullptr, true) == DAMAGE_DESTROYED) ++destroyed;
            }
            break;
        }
        case 2: {
            // A building put down for the player where there is room.
            const char* const types[] = {"POWR", "SILO", "PBOX", "GUN"};
            BuildingClass* b = new BuildingClass(BuildingTypeClass::Type_From_Name(types[pick(0, 3)]),
                                                 PlayerPtr->Type_Number());
            if (b->Unlimbo(Cell_Center_Coord(any_cell()), 0)) {
                ++built;
            } else {
                delete b;
            }
            break;
        }
        case 3:
            // Shroud lifted around a cell, and the view moved near or far.
            Map.Reveal_Area(any_cell(), pick(2, 6), PlayerPtr, false);
            Map.Set_Tactical_Position(Cell_Center_Coord(any_cell()));
            break;
        case 4:
            if (round % 12 == 4) {
                Map.Toggle_Zoom(Cell_Of_Coord(Map.TacticalCoord));
                zoomed_both |= bool(Map.Zoomed) != was_zoomed;
            }
            break;
        default: {
            // Buildings of other houses taken over.
            for (int n = 0; n < 8; ++n) {
                BuildingClass* b = Any(Buildings, random);
                if (b != nullptr && !b->IsInLimbo && b->House != PlayerPtr && b->Captured(PlayerPtr)) ++captured;
            }
            break;
        }
        }
        // Frames of the game as it runs them, its own renders drawing the
        // cells it queued; or of the logic alone, so that only the complete
        // redraw finds what changed.
        int frames = pick(5, 25);
        for (int f = 0; f < frames; ++f) {
            if (round % 2 == 0) {
                Main_Loop();
            } else {
                Logic.Process();
                ++Frame;
            }
        }
        ASSERT_EQ(Stale_Cell(), "") << "round " << round;
    }
    // The game did what the picture had to follow.
    EXPECT_GT(destroyed, 0);
    EXPECT_GT(built, 0);
    EXPECT_GT(captured, 0);
    if (Map.Can_Zoom()) {
        EXPECT_TRUE(zoomed_both);
    }
}

}  // namespace
