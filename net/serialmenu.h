// The entry to serial cable and modem play: dial a number of the phone
// book, answer a call, test a cable link, or edit the port settings; then
// the host or the join dialog. The settings and the phone book are kept in
// the settings file.
#pragma once

#include <cstdint>

struct SerialSettingsRecord;
struct PhoneEntry;

// The session type chosen: 0 none, 1 modem, 2 null modem.
int Serial_Menu();
// True when the player saved; the record is then overwritten whole.
bool Com_Settings_Dialog(SerialSettingsRecord& settings);
// True when the player chose to dial; PhoneIndex then names the entry.
bool Phone_Book_Dialog();
bool Edit_Phone_Entry_Dialog(PhoneEntry& entry);

// Usable settings: a port, an IRQ and a baud rate.
bool Settings_Usable(const SerialSettingsRecord& settings);
// The port text of the settings dialog: a typed port ("2e8", "COM3") gives
// the port address; 0 with bad_com set for "COM" and a digit other than
// 1..4; -1 for another text (a custom address, read as hexadecimal).
int Port_From_Text(const char* text, bool& bad_com);
// The phone book sorted by name, then number, PhoneIndex following its
// entry.
void Sort_Phone_Book();
// The call-waiting prefix and the number of an entry, into DialString.
void Make_Dial_String(const SerialSettingsRecord& settings, const char* number);
