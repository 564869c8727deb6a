#include "shell/soundfx.h"

#include <cstdio>
#include <cstring>

#include "library/mix.h"
#include "library/sound.h"
#include "model/names.h"

const char* const SoundEffectNames[VOC_COUNT] = {
    "GIRLOKAY", "GIRLYEAH", "GUYOKAY1", "GUYYEAH1", "MINELAY1", "ACKNO", "AFFIRM1", "AWAIT1", "MOVOUT1",
    "none", "NOPROB", "READY", "REPORT1", "RITAWAY", "ROGER", "UGOTIT", "VEHIC1", "YESSIR1", "DEDMAN1",
    "DEDMAN2", "DEDMAN3", "DEDMAN4", "DEDMAN5", "DEDMAN6", "DEDMAN7", "DEDMAN8", "DEDMAN10", "BRIDGE3",
    "CANNON1", "CANNON2", "SATTACT2", "none", "CHARGE2", "CHRONO1", "CHRONO2", "CHUTE1", "DOGY1", "DOGW5",
    "DOGG5P", "FIREBL3", "FIRETRT1", "GRENADE1", "GUN11", "GUN13", "none", "GUN27", "HEAL2", "HYDROD1",
    "INVUL2", "KABOOM1", "KABOOM12", "KABOOM15", "none", "KABOOM22", "none", "none", "MGUNINF1", "MISSILE1",
    "MISSILE6", "MISSILE7", "ORETRUK1", "PILLBOX1", "KVBEEP1", "KVMENU1", "SILENCER", "TANK5", "TANK6",
    "TORPEDO1", "TURRET1", "TSLACHG2", "TESLA1", "SQUISHY2", "SCOLDY1", "RADARON2", "RADARDN1", "PLACBLDG",
    "KABOOM30", "KABOOM25", "none", "DOGW7", "DOGW3PX", "CRMBLE2", "CASHUP1", "CASHDN1", "BUILD5", "BLEEP9",
    "BLEEP6", "BLEEP5", "BLEEP17", "BLEEP13", "BLEEP12", "BLEEP11", "H2OBOMB2", "CASHTURN", "TUFFGUY1",
    "ROKROLL1", "LAUGH1", "CMON1", "BOMBIT1", "GOTIT1", "KEEPEM1", "ONIT1", "LEFTY1", "YEA1", "YES1", "YO1",
    "WALLKIL2", "MRJ7", "GUN5", "SUBSHOW1", "QULAH1", "QULOK1", "QULYES1", "MINE1", "SCOMND1", "SYESSIR1",
    "SINDEED1", "SONWAY1", "SKING1", "MRESPON1", "MYESSIR1", "MAFFIRM1", "MMOVOUT1", "BEEPSLCT", "SYEAH1",
    "SCANDY1", "SCLEAN1", "SMOUT1", "SOKAY1", "SSTEAL1", "SWHAT1", "SAFFIRM1",
};

int Sound_Effect_By_Name(const char* name)
{
    return Name_Index(SoundEffectNames, VOC_COUNT, name);
}

const char* Sound_Effect_Name(int effect)
{
    return effect >= 0 && effect < VOC_COUNT ? SoundEffectNames[effect] : "none";
}

int Play_Sound_Effect(int effect, FixedClass volume, int, int pan)
{
    if (!DigitalSoundAvailable || effect < 0 || effect >= VOC_COUNT) return -1;
    if (std::strcmp(SoundEffectNames[effect], "none") == 0) return -1;
    char name[32];
    std::snprintf(name, sizeof name, "%s.AUD", SoundEffectNames[effect]);
    const void* sample = MixArchiveClass::Retrieve(name);
    if (sample == nullptr) return -1;
    int level = volume.Raw() > 255 ? 255 : volume.Raw();
    return Play_Sample(sample, level, level, pan);
}

int Sound_Effect_At(int effect, uint32_t, int variation)
{
    return Play_Sound_Effect(effect, FixedClass(1, 1), variation, 0);
}
