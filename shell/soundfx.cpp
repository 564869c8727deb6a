/*
 * Plays sound effects by number: the number picks a table row, the row gives a file name, the file
 * is looked up among the mix archives and checked, and the sample is started at a level scaled by
 * the player's own volume. For an effect at a place on the map, volume and pan are first worked
 * out from where it lies relative to the view. Nothing is kept between calls.
 */
#include "shell/soundfx.h"

#include <cstdio>
#include <cstdlib>

#include "editor/mapedit.h"
#include "library/mix.h"
#include "library/sound.h"
#include "library/sounddec.h"
#include "model/coord.h"
#include "model/names.h"
#include "shell/cmdline.h"
#include "ui/options.h"

// A row's position is its effect number, so rows may not be moved or removed. The fields are the
// name without extension, the priority and whether the effect has variant voices. Rows named none
// hold their numbers' places.
const SoundEffectRow SoundEffects[VOC_COUNT] = {
    {"GIRLOKAY", 20, false}, {"GIRLYEAH", 20, false}, {"GUYOKAY1", 20, false}, {"GUYYEAH1", 20, false},
    {"MINELAY1", 1, true}, {"ACKNO", 10, true}, {"AFFIRM1", 10, true}, {"AWAIT1", 10, true},
    {"MOVOUT1", 10, true}, {"none", 10, true}, {"NOPROB", 10, true}, {"READY", 10, true}, {"REPORT1", 10, true},
    {"RITAWAY", 10, true}, {"ROGER", 10, true}, {"UGOTIT", 10, true}, {"VEHIC1", 10, true},
    {"YESSIR1", 10, true}, {"DEDMAN1", 10, false}, {"DEDMAN2", 10, false}, {"DEDMAN3", 10, false},
    {"DEDMAN4", 10, false}, {"DEDMAN5", 10, false}, {"DEDMAN6", 10, false}, {"DEDMAN7", 10, false},
    {"DEDMAN8", 10, false}, {"DEDMAN10", 10, false}, {"BRIDGE3", 1, false}, {"CANNON1", 1, false},
    {"CANNON2", 1, false}, {"SATTACT2", 5, false}, {"none", 1, false}, {"CHARGE2", 1, false},
    {"CHRONO1", 1, false}, {"CHRONO2", 1, false}, {"CHUTE1", 1, false}, {"DOGY1", 5, false},
    {"DOGW5", 10, false}, {"DOGG5P", 10, false}, {"FIREBL3", 1, false}, {"FIRETRT1", 1, false},
    {"GRENADE1", 1, false}, {"GUN11", 1, false}, {"GUN13", 1, false}, {"none", 1, false}, {"GUN27", 1, false},
    {"HEAL2", 1, false}, {"HYDROD1", 1, false}, {"INVUL2", 1, false}, {"KABOOM1", 1, false},
    {"KABOOM12", 1, false}, {"KABOOM15", 1, false}, {"none", 1, false}, {"KABOOM22", 1, false},
    {"none", 1, false}, {"none", 1, false}, {"MGUNINF1", 1, false}, {"MISSILE1", 1, false},
    {"MISSILE6", 1, false}, {"MISSILE7", 1, false}, {"ORETRUK1", 1, false}, {"PILLBOX1", 1, false},
    {"KVBEEP1", 1, false}, {"KVMENU1", 1, false}, {"SILENCER", 1, false}, {"TANK5", 1, false},
    {"TANK6", 1, false}, {"TORPEDO1", 1, false}, {"TURRET1", 1, false}, {"TSLACHG2", 10, false},
    {"TESLA1", 10, false}, {"SQUISHY2", 10, false}, {"SCOLDY1", 10, false}, {"RADARON2", 20, false},
    {"RADARDN1", 10, false}, {"PLACBLDG", 10, false}, {"KABOOM30", 1, false}, {"KABOOM25", 10, false},
    {"none", 10, false}, {"DOGW7", 10, false}, {"DOGW3PX", 10, false}, {"CRMBLE2", 10, false},
    {"CASHUP1", 10, false}, {"CASHDN1", 10, false}, {"BUILD5", 10, false}, {"BLEEP9", 10, false},
    {"BLEEP6", 10, false}, {"BLEEP5", 10, false}, {"BLEEP17", 10, false}, {"BLEEP13", 10, false},
    {"BLEEP12", 10, false}, {"BLEEP11", 10, false}, {"H2OBOMB2", 10, false}, {"CASHTURN", 10, false},
    {"TUFFGUY1", 10, false}, {"ROKROLL1", 10, false}, {"LAUGH1", 10, false}, {"CMON1", 10, false},
    {"BOMBIT1", 10, false}, {"GOTIT1", 10, false}, {"KEEPEM1", 10, false}, {"ONIT1", 10, false},
    {"LEFTY1", 10, false}, {"YEA1", 10, false}, {"YES1", 10, false}, {"YO1", 10, false}, {"WALLKIL2", 5, false},
    {"MRJ7", 10, false}, {"GUN5", 5, false}, {"SUBSHOW1", 5, false}, {"QULAH1", 10, false},
    {"QULOK1", 10, false}, {"QULYES1", 10, false}, {"MINE1", 10, false}, {"SCOMND1", 10, false},
    {"SYESSIR1", 10, false}, {"SINDEED1", 10, false}, {"SONWAY1", 10, false}, {"SKING1", 10, false},
    {"MRESPON1", 10, false}, {"MYESSIR1", 10, false}, {"MAFFIRM1", 10, false}, {"MMOVOUT1", 10, false},
    {"BEEPSLCT", 10, false}, {"SYEAH1", 10, false}, {"SCANDY1", 10, false}, {"SCLEAN1", 10, false},
    {"SMOUT1", 10, false}, {"SOKAY1", 10, false}, {"SSTEAL1", 10, false}, {"SWHAT1", 10, false},
    {"SAFFIRM1", 10, false},
};

int Sound_Effect_By_Name(const char* name)
{
    if (name == nullptr) return VOC_NONE;
    for (int effect = 0; effect < VOC_COUNT; ++effect) {
        if (Same_Name(SoundEffects[effect].Name, name)) return effect;
    }
    return VOC_NONE;
}

const char* Sound_Effect_Name(int effect)
{
    return effect >= 0 && effect < VOC_COUNT ? SoundEffects[effect].Name : "none";
}

bool Sound_Effect_File_Name(int effect, int variation, char* buffer, int size)
{
    if (effect < 0 || effect >= VOC_COUNT || buffer == nullptr || size <= 0) return false;
    const char* extension = ".AUD";
    if (SoundEffects[effect].Variant) {
        // Odd and even variations of either sign pick one of four voices.
        bool odd = (std::abs(variation) & 1) != 0;
        // For ACKNO the variations -1, -2, 1 and 2 give .V00, .V02, .V01 and .V03; 0 counts as
        // even and not negative, so it gives .V03 too.
        if (variation < 0) {
            extension = odd ? ".V00" : ".V02";
        } else {
            extension = odd ? ".V01" : ".V03";
        }
    }
    std::snprintf(buffer, size_t(size), "%s%s", SoundEffects[effect].Name, extension);
    return true;
}

const void* Find_Sample(const char* name)
{
    void* sample = nullptr;
    int32_t size = 0;
    if (!MixArchiveClass::Locate(name, &sample, nullptr, nullptr, &size) || sample == nullptr) return nullptr;
    // The player trusts the header's size: a file whose header claims more
    // than its archive entry holds would be read past its end.
    SampleHeader header{};
    if (!Read_Sample_Header(sample, size, header) || header.Size > uint32_t(size - SAMPLE_HEADER_SIZE)) return nullptr;
    return sample;
}

int Play_Sound_Effect(int effect, FixedClass volume, int variation, int pan)
{
    // Silence is settled before any archive is searched. A missing file also gives -1, so a caller
    // cannot tell the two apart.
    if (QuietMode || PlayerOptions.Volume.Raw() == 0 || DigitalSoundAvailable == 0) return -1;
    char name[32];
    if (!Sound_Effect_File_Name(effect, variation, name, sizeof name)) return -1;

    const void* sample = Find_Sample(name);
    if (sample == nullptr) return -1;

    // Both volumes count 256 as full: 256 with the player's 192 gives 192, while full with full
    // gives 256 and is cut to 255.
    int level = (int(volume.Raw()) * int(PlayerOptions.Volume.Raw())) >> 8;
    if (level > 255) level = 255;
    // Quiet sounds lose priority in step, rounded to nearest: a row priority of 10 stays 10 at
    // level 255, and 1 drops to 0 below level 128.
    int priority = (level * SoundEffects[effect].Priority + 128) >> 8;
    return Play_Sample(sample, priority, level, pan);
}

void Effect_Volume_And_Pan(uint32_t coord, FixedClass& volume, int& pan)
{
    volume = FixedClass(1, 1);
    pan = 0;
    // 1 is what the responses pass for "no place": it is not a place either.
    const bool placed = coord != 0 && coord != 1 && Map.PlayfieldWidth > 0;
    // With no place, or one already in view, the effect keeps full volume and centre pan. The
    // width test above also keeps the division below from dividing by 0.
    if (!placed || Map.In_View(Cell_Of_Coord(coord))) return;

    int cells = Distance_Between(coord, Map.TacticalCoord) / 256;
    // Volume falls in a straight line with distance: 16 cells away on a playfield 64 wide gives
    // 64, so 192 of 256 remain. The cap of 255 keeps at least 1, so distance alone never brings
    // the volume to 0.
    int raw = cells * 256 / Map.PlayfieldWidth;
    if (raw > 255) raw = 255;
    volume = FixedClass::From_Raw(uint16_t(256 - raw));

    int width = (Map.TacLeptonWidth + 128) / 256;
    // The low 7 bits of a cell number are its column.
    int centre = (Cell_Of_Coord(Map.TacticalCoord) & 127) + width / 2;
    int dx = (Cell_Of_Coord(coord) & 127) - centre;
    int half = (width + 1) / 2;
    // Only effects beside the view are panned; one straight above or below it is just quieter.
    // With a view 10 cells wide from column 20 the centre is 25, so column 31 is 6 off and pans by
    // 6144; 32 cells off reaches the limit.
    if (std::abs(dx) > half) {
        pan = dx * 1024;
        if (pan > 32767) pan = 32767;
        if (pan < -32767) pan = -32767;
    }
}

int Sound_Effect_At(int effect, uint32_t coord, int variation)
{
    FixedClass volume;
    int pan = 0;
    // Coord 0 or 1 comes out as full volume and centre, so effects without a place can be played
    // through here too.
    Effect_Volume_And_Pan(coord, volume, pan);
    return Play_Sound_Effect(effect, volume, variation, pan);
}
