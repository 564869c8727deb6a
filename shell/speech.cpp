#include "shell/speech.h"

int QueuedSpeech = VOX_NONE;

void Speak(int speech)
{
    if (speech < 0 || speech >= VOX_COUNT) return;
    if (QueuedSpeech != VOX_NONE) return;
    QueuedSpeech = speech;
}

void Silence_Speech()
{
    QueuedSpeech = VOX_NONE;
}
