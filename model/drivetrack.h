// The drive tracks: the fixed lists of small steps along which ground
// vehicles and ships move from cell to cell, straight, diagonally and round
// curves, and the table that picks a track (with a mirroring and turning of
// it) for each pair of moves. Every value is a fixed integer, the same on
// every machine and in every saved TrackIndex.
#pragma once

#include <cstdint>

#include "model/coord.h"

// One step: an offset in leptons from the end point of the move (x east,
// y south) and the body facing there.
struct TrackStep {
    int16_t X;
    int16_t Y;
    uint8_t Facing;

    // The offset as a coordinate value: y in the high half, x in the low.
    constexpr COORDINATE Offset() const { return (COORDINATE(uint16_t(Y)) << 16) | uint16_t(X); }
};

// A drawn track: its steps (the list ends at the first step with offset 0
// after the first), the step from which the vehicle may leave it for the
// next curve (-1 none), the step at which a vehicle leaving another curve
// joins it (0: it cannot be joined so), and on a two-cell track the step
// inside the cell between (-1 none).
struct RawTrackType {
    const TrackStep* Steps;
    int32_t Jump;
    int32_t Entry;
    int32_t Cell;
};

// Tracks 1..13; 0 stands for no track, 7..12 are not drawn.
constexpr int RAW_TRACK_COUNT = 14;
extern const RawTrackType RawTracks[RAW_TRACK_COUNT];

// The most steps any track has.
constexpr int DRIVE_TRACK_STEPS_MAX = 62;

// The number of steps of a track, its last (offset 0) included; 0 for a
// track number without steps.
int Track_Length(int track);

// How a track is laid: bit 0 swaps x and y, bit 1 negates x, bit 2 negates
// y (in that order), bit 3 marks a track that covers two cells.
enum : uint8_t {
    TRACKF_SWAP = 1,
    TRACKF_NEGATE_X = 2,
    TRACKF_NEGATE_Y = 4,
    TRACKF_TWO_CELL = 8,
};

struct TrackControlType {
    uint8_t Track;      // 0 none
    int8_t EndFacing;   // the facing of the move's last direction
    uint8_t Flags;
};

// Entries 0..63 by first direction * 8 + second direction; 64 and 65 are
// never chosen; 66 is the drive out of a factory.
constexpr int TRACK_CONTROL_COUNT = 67;
constexpr int TRACK_FACTORY_EXIT = 66;
extern const TrackControlType TrackControl[TRACK_CONTROL_COUNT];

// A step laid by the flags: its offset (x, y as the coordinate halves) with
// the facing turned in place.
COORDINATE Track_Transform(const TrackStep& step, uint8_t flags, int& facing);
