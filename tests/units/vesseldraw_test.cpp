// A ship's picture on the hidden page: the hull's frame by its facing, and
// the turrets' frame by their own facing, each at its place on the hull.
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "library/buffer.h"
#include "library/draw.h"
#include "library/textwin.h"
#include "support/drawpage.h"
#include "tools/datakit/shapewriter.h"
#include "ui/scheme.h"
#include "units/unit.h"
#include "units/vesselfixture.h"

namespace {

// Hull frame k an 8 by 8 block, turret frame k a 2 by 2 block, each of a
// colour of its own.
constexpr int HULL = 20;
constexpr int TURRET = 60;

std::vector<uint8_t> Frames(int count, int first_colour, int size)
{
    std::vector<datakit::Picture> frames;
    for (int k = 0; k < count; ++k) frames.emplace_back(size, size, uint8_t(first_colour + k));
    return datakit::Write_Keyframes(frames, std::vector<datakit::FrameKind>(size_t(count), datakit::FrameKind::KEY));
}

class ShipDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        Hull = Frames(16, HULL, 8);
        Turret = Frames(32, TURRET, 2);
        Saved = {SamShape, TurretShape, GunShape};
        SamShape = TurretShape = GunShape = Turret.data();
        for (int type : {VESSEL_DD, VESSEL_CA, VESSEL_PT}) VesselTypeClass::Type_By_Index(type)->ImageData = Hull.data();
        // The house's colours leave every colour as it is.
        uint8_t* remap = ColorSchemes[HouseClass::Find_By_Type(HousesType(1))->ColorScheme].RemapTable;
        for (int i = 0; i < 256; ++i) {
            SavedRemap[i] = remap[i];
            remap[i] = uint8_t(i);
        }
        Remap = remap;
    }
    void TearDown() override
    {
        for (int i = 0; i < 256; ++i) Remap[i] = SavedRemap[i];
        for (int type : {VESSEL_DD, VESSEL_CA, VESSEL_PT}) VesselTypeClass::Type_By_Index(type)->ImageData = nullptr;
        SamShape = Saved[0];
        TurretShape = Saved[1];
        GunShape = Saved[2];
    }
    // The top-left pixel of a colour on the page; x -1 when it is not there.
    static void Find(int colour, int& x, int& y)
    {
        HiddenPage.Lock();
        x = y = -1;
        for (int row = 0; row < 400 && x < 0; ++row) {
            for (int column = 0; column < 640 && x < 0; ++column) {
                if (Get_Pixel(HiddenPage, column, row) == colour) {
                    x = column;
                    y = row;
                }
            }
        }
        HiddenPage.Unlock();
    }

    SeaWorld Sea;
    testsupport::DrawPage Page;
    std::vector<uint8_t> Hull;
    std::vector<uint8_t> Turret;
    std::vector<const void*> Saved;
    uint8_t SavedRemap[256] = {};
    uint8_t* Remap = nullptr;
};

}  // namespace

TEST_F(ShipDrawing, TheTurretsShowTheirOwnFacingAtTheirPlaceOnTheHull)
{
    SeaWorld::Sea(10, 10, 30, 30);
    // Turret places from the hull's middle: the destroyer's 8 pixels
    // astern and 4 up, the cruiser's 22 ahead and astern and 4 up, the
    // gunboat's 14 ahead and 1 down; a distance moves y by half of it.
    struct Turret {
        int Dx, Dy;
    };
    struct Case {
        int Type, Hull, TurretFacing, HullFrame, TurretFrame;
        std::vector<Turret> Places;
    } cases[] = {
        {VESSEL_DD, 64, 0, 12, 0, {{-8, -4}}},
        {VESSEL_DD, 0, 64, 0, 24, {{0, 0}}},
        {VESSEL_CA, 0, 64, 0, 24, {{0, -15}, {0, 7}}},
        {VESSEL_CA, 64, 128, 12, 16, {{22, -4}, {-22, -4}}},
        {VESSEL_PT, 128, 200, 8, 7, {{0, 8}}},
    };
    int x = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type * 1000 + c.Hull);
        VesselClass* ship = Sea.Place_Ship(c.Type, 1, x, 20, c.Hull);
        x += 4;
        ASSERT_NE(ship, nullptr);
        ship->TurretFacing.Set_Current(uint8_t(c.TurretFacing));
        Clear_View_Locked(HiddenPage, 0);
        ship->Draw_At(200, 150, 0);
        int hx = 0, hy = 0;
        Find(HULL + c.HullFrame, hx, hy);
        ASSERT_GE(hx, 0) << "no hull frame " << c.HullFrame;
        // The hull's middle, and the turret's top-left pixel from it.
        hx += 4 - 1;
        hy += 4 - 1;
        // Every turret place shows the turret's frame (within a pixel of
        // rounding), and no other turret frame is drawn.
        HiddenPage.Lock();
        for (const Turret& t : c.Places) {
            bool found = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    found |= Get_Pixel(HiddenPage, hx + t.Dx + dx, hy + t.Dy + dy) == TURRET + c.TurretFrame;
                }
            }
            EXPECT_TRUE(found) << "no turret at " << t.Dx << "," << t.Dy;
        }
        int turret_pixels = 0;
        for (int row = 0; row < 400; ++row) {
            for (int column = 0; column < 640; ++column) {
                const int colour = Get_Pixel(HiddenPage, column, row);
                if (colour >= TURRET && colour < TURRET + 32) {
                    EXPECT_EQ(colour, TURRET + c.TurretFrame);
                    ++turret_pixels;
                }
            }
        }
        HiddenPage.Unlock();
        EXPECT_EQ(turret_pixels, 4 * int(c.Places.size()));
    }
}
