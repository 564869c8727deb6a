// INI text edited in place in one zero-terminated buffer (CR LF line ends),
// without building sections and entries: the chat program hands the
// internet start settings and game options over as such a text. Section and
// entry names are compared without regard to case. Next to them sits the
// reader of the settings file's sound and language entries.
#pragma once

#include <cstdint>

class FileClass;

// The entry's value into the buffer (the default when the entry is absent
// or empty), cut to size - 1 characters and trimmed. Returns a pointer to
// the entry's line in the text, or null when the section (or the entry) is
// not there. Without an entry, the buffer receives the names of the
// section's entries, each zero-terminated, the list ending in two more zero
// bytes, and the result points at the start of the section's content.
const char* Profile_Get_String(const char* section, const char* entry, const char* defvalue, char* buffer,
                               int size, const char* text);
// The value as a decimal number; the default when absent or empty.
int Profile_Get_Int(const char* section, const char* entry, int defvalue, const char* text);
// The value as hexadecimal digits; 0 when absent, empty or not a number.
int Profile_Get_Hex(const char* section, const char* entry, const char* text);
// Replaces the entry's line (or adds it at the start of the section's
// content, appending the section when it is missing); a null value only
// removes it. Without an entry the section's content is removed. The text
// buffer holds size bytes: an edit that would not fit is not made, and the
// result is false. Nothing is done for a null text or section.
bool Profile_Put_String(const char* section, const char* entry, const char* value, char* text, int size);
bool Profile_Put_Int(const char* section, const char* entry, int value, char* text, int size);

// The settings file's sound card and language.
struct SoundSettingsType {
    int32_t Card;
    int32_t Port;
    int32_t IRQ;
    int32_t DMA;
    int32_t BitsPerSample;
    int32_t Channels;
    int32_t Speed;
    int32_t Reverse;
    char Language[4];
};

// Fills the record from the file's "Sound" and "Language" sections; true
// when Card, IRQ and DMA are all 0.
bool Read_Sound_Settings(FileClass& file, SoundSettingsType& settings);
