// The files the sound system reads by name (sound files, streamed music),
// addressed by small handles. This is the one place where the sound system
// reaches files: through the game's file handles, so a sound is found on
// disk first and then in the open archives.
// Reads through the numbered file handles (library/archfile.h): asks what
// they ask.
#pragma once

// True when the file can be opened for reading.
bool Sound_File_Exists(const char* name);
// A handle 0..9, or -1 when the file cannot be opened or all are in use.
int Sound_Open_File(const char* name);
// Bytes read; 0 for -1 or a closed handle.
int Sound_Read_File(int handle, void* buffer, int count);
// The file's size; 0 for -1 or a closed handle.
int Sound_File_Size(int handle);
// -1 does nothing.
void Sound_Close_File(int handle);
