// Recording a game into "RECORD.BIN" and playing it back. A recording holds
// the values a game starts from, then for every frame the view, the
// selection and the frame's command events (the event queue writes and
// reads those); a playback starts the same game from those values and runs
// the recorded events on their frames, so it plays out as the game did.
#pragma once

#include <cstdint>

class FileClass;

// The header's fixed part after the session's block: the technology
// level, the whole-map flag, the seed, the scenario number, the chosen
// house, the special options and the player's options record.
constexpr int RECORDING_HEADER_TAIL_SIZE = 4 + 4 + 4 + 4 + 1 + 4 + 260;

// Writes the header; false when not every byte went out.
bool Save_Recording_Header(FileClass& file);
// Reads the header and takes its values, the scenario it names included
// (the number, and the side a campaign's name takes from the chosen
// house). False, with nothing taken, for a header that is cut short, holds
// a value no game has, or names a scenario that cannot be found.
bool Load_Recording_Header(FileClass& file);

// The frame's view and selection: written when recording; when playing
// back, read and followed (the view moved, the selection made as recorded
// when it differs), then the screen drawn. A short read leaves that part
// of the frame as it is.
void Record_Playback_Frame();

// The game selection's steps. Start_Recording opens "RECORD.BIN" anew and
// writes the header; Start_Playback opens it (on disk or in an archive)
// and reads the header. Either one that fails turns its flag off without a
// message and answers false.
bool Start_Recording();
bool Start_Playback();
