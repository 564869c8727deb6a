// The announcer busy with a long line on the headless sound device: lines
// the game asks for meanwhile wait in the speech queue, where a test reads
// which line was asked for.
#pragma once

#include <cstdlib>
#include <vector>

#include "library/sound.h"
#include "library/sounddec.h"
#include "shell/init.h"
#include "shell/speech.h"

namespace testsupport {

class BusyAnnouncer {
public:
    BusyAnnouncer() : Line(SPEECH_BUFFER_SIZE, 0x80), Saved(SpeechBuffer)
    {
        setenv("VANTREL_AUDIO", "headless", 1);
        Started = Sound_System_State() != 1 && Init_Sound(nullptr, 16, false, 22050, 0);
        // Silence at a low rate: long enough to outlast any test.
        SampleHeader header{2000, uint32_t(Line.size() - SAMPLE_HEADER_SIZE), uint32_t(Line.size() - SAMPLE_HEADER_SIZE),
                            0, 0};
        Write_Sample_Header(Line.data(), header);
        SpeechBuffer = Line.data();
        QueuedSpeech = PlayingSpeech = BufferedSpeech = VOX_NONE;
        Play_Sample(SpeechBuffer, 254, 255, 0);
    }
    ~BusyAnnouncer()
    {
        Silence_Speech();
        QueuedSpeech = PlayingSpeech = BufferedSpeech = VOX_NONE;
        SpeechBuffer = Saved;
        if (Started) Shutdown_Sound();
    }
    BusyAnnouncer(const BusyAnnouncer&) = delete;
    BusyAnnouncer& operator=(const BusyAnnouncer&) = delete;

    bool Busy() const { return Is_Sample_Playing(SpeechBuffer); }
    // The line waiting, and the queue emptied for the next.
    static int Take()
    {
        int speech = QueuedSpeech;
        QueuedSpeech = VOX_NONE;
        return speech;
    }

private:
    std::vector<uint8_t> Line;
    uint8_t* Saved;
    bool Started = false;
};

}  // namespace testsupport
