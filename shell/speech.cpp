/*
 * Speaks announcer lines through one waiting slot and one shared sample buffer. Speak fills the
 * slot and runs Speech_Service at once, so a line starts immediately when the buffer is quiet;
 * otherwise a later service call starts it. The service reads the line's file only when the buffer
 * does not already hold that line.
 */
#include "shell/speech.h"

#include <cstdio>

#include "library/sound.h"
#include "library/sounddec.h"
#include "model/qvfile.h"
#include "shell/cmdline.h"
#include "shell/init.h"
#include "ui/options.h"

// The position is the speech number. Two numbers may share a file, as 9 and 15 do with NOFUNDS1;
// the buffer is matched by number, so going from one to the other reads the file again.
const char* const SpeechNames[VOX_COUNT] = {
    "MISNWON1", "MISNLST1", "PROGRES1", "CONSCMP1", "UNITRDY1", "NEWOPT1", "NODEPLY1", "STRCKIL1", "NOPOWR1",
    "NOFUNDS1", "BCT1", "REINFOR1", "CANCLD1", "ABLDGIN1", "LOPOWER1", "NOFUNDS1", "BASEATK1", "NOBUILD1",
    "PRIBLDG1", "none", "none", "UNITLST1", "SLCTTGT1", "ENMYAPP1", "SILOND1", "ONHOLD1", "REPAIR1", "none",
    "none", "AUNITL1", "none", "AAPPRO1", "AARRIVE1", "none", "none", "BLDGINF1", "CHROCHR1", "CHRORDY1",
    "CHROYES1", "CMDCNTR1", "CNTLDED1", "CONVYAP1", "CONVLST1", "XPLOPLC1", "CREDIT1", "NAVYLST1", "SATLNCH1",
    "PULSE1", "none", "SOVFAPP1", "SOVREIN1", "TRAIN1", "AREADY1", "ALAUNCH1", "AARRIVN1", "AARRIVS1",
    "AARIVE1", "AARRIVW1", "1OBJMET1", "2OBJMET1", "3OBJMET1", "IRONCHG1", "IRONRDY1", "VRANRES1", "OBJNMET1",
    "FLAREN1", "FLARES1", "FLAREE1", "FLAREW1", "SPYPLN1", "KESSAF1", "ARMORUP1", "FIREPO1", "UNITSPD1",
    "MTIMEIN1", "UNITFUL1", "UNITREP1", "40MINR", "30MINR", "20MINR", "10MINR", "5MINR", "4MINR", "3MINR",
    "2MINR", "1MINR", "TIMERNO1", "UNITSLD1", "TIMERGO1", "TARGRES1", "TARGFRE1", "KESSAR1", "STRUSLD1",
    "SOVFORC1", "SOVEMP1", "SOVEFAL1", "OPTERM1", "OBJRCH1", "OBJNRCH1", "OBJMET1", "MERCR1", "MERCF1",
    "VRANFRE1", "FLARE1", "COMNDOR1", "COMNDOF1", "BLDGPRG1", "ATPREP1", "ASELECT1", "APREP1", "ATLNCH1",
    "AFALLEN1", "AAVAIL1", "AARRIVE1", "SAVE1", "LOAD1",
};

int QueuedSpeech = VOX_NONE;
int PlayingSpeech = VOX_NONE;
int BufferedSpeech = VOX_NONE;

namespace {

bool Speech_Allowed() { return !QuietMode && PlayerOptions.Volume.Raw() != 0 && DigitalSoundAvailable != 0; }

// The announcer speaks above every effect.
constexpr int SPEECH_PRIORITY = 254;

void Play_Buffer()
{
    Play_Sample(SpeechBuffer, SPEECH_PRIORITY, PlayerOptions.Volume.Raw(), 0);
}

// Reads a line into the buffer; false when its file holds no sound. The
// header is cut to the bytes read, so the player never reads past them
// (a file longer than the buffer, a header claiming more than the file).
bool Load_Speech(int speech)
{
    // Failing here or at a missing file leaves the buffer and BufferedSpeech as they were.
    if (SpeechBuffer == nullptr) return false;
    char name[16];
    std::snprintf(name, sizeof name, "%s.AUD", SpeechNames[speech]);
    QVFileClass file(name);
    if (!file.Exists()) return false;
    int got = 0;
    if (file.Open(READ)) {
        got = file.Read(SpeechBuffer, SPEECH_BUFFER_SIZE);
        file.Close();
    }
    SampleHeader header{};
    if (got <= SAMPLE_HEADER_SIZE || !Read_Sample_Header(SpeechBuffer, got, header)) {
        // Whatever the buffer held is gone.
        if (got > 0) BufferedSpeech = VOX_NONE;
        return false;
    }
    const uint32_t held = uint32_t(got - SAMPLE_HEADER_SIZE);
    if (header.Size > held) {
        header.Size = held;
        bool coded = header.Compression == SOUND_DELTA_ADPCM || header.Compression == SOUND_IMA_ADPCM;
        // Coded samples unpack to more than the bytes held, so only uncoded ones have this size
        // cut as well.
        if (!coded && header.UncompressedSize > held) header.UncompressedSize = held;
        Write_Sample_Header(SpeechBuffer, header);
    }
    return true;
}

}  // namespace

const char* Speech_Name(int speech)
{
    return speech >= 0 && speech < VOX_COUNT ? SpeechNames[speech] : "none";
}

void Speak(int speech)
{
    if (!Speech_Allowed() || speech < 0 || speech >= VOX_COUNT) return;
    if (speech == QueuedSpeech || speech == PlayingSpeech || QueuedSpeech != VOX_NONE) return;
    QueuedSpeech = speech;
    Speech_Service();
}

void Speech_Service()
{
    if (!Speech_Allowed()) return;
    // Loading now would overwrite the samples being played.
    if (SpeechBuffer != nullptr && Is_Sample_Playing(SpeechBuffer)) return;
    PlayingSpeech = VOX_NONE;
    if (QueuedSpeech == VOX_NONE) return;
    if (QueuedSpeech == BufferedSpeech) {
        Play_Buffer();
    } else if (Load_Speech(QueuedSpeech)) {
        Play_Buffer();
        PlayingSpeech = QueuedSpeech;
        BufferedSpeech = QueuedSpeech;
    }
    // Cleared even when the load failed, so a line without a usable file is not tried again each
    // frame and does not block later ones.
    QueuedSpeech = VOX_NONE;
}

void Silence_Speech()
{
    QueuedSpeech = VOX_NONE;
    // BufferedSpeech stays, so the same line can start again without reading its file.
    if (SpeechBuffer != nullptr) Stop_Sample_Data(SpeechBuffer);
}

bool Speech_Busy()
{
    // Lets a waiting line start or be dropped first; a caller looping on this function alone would
    // otherwise never see it leave the slot.
    Speech_Service();
    return QueuedSpeech != VOX_NONE || (SpeechBuffer != nullptr && Is_Sample_Playing(SpeechBuffer));
}
