// The ground vehicles and ships. They do not slide from cell centre to cell
// centre: each move follows a drive track (model/drivetrack.h), a fixed list
// of small steps with the body turned along them, and a vehicle passes from
// one curve into the next without stopping. The cells a track is still to
// enter are reserved for the vehicle while it drives.
#pragma once

#include <cstdint>

#include "model/foot.h"

class DriveClass : public FootClass {
public:
    ~DriveClass() override = default;

    // What driving over a cell does to what stands in it: nothing here.
    virtual void Crush_Cell(CELL cell, bool warning);
    // Turns the turret toward a facing; true when it points there.
    virtual bool Aim_Turret(int facing);

    // The slot operations this layer overrides.
    void Debug_Dump(DebugScreenClass* mono) const override;
    // Drives: turns in place toward the first move, starts moves from the
    // path and follows the track; brings a teleported vehicle back.
    void Per_Tick_Logic() override;
    // Stops the driver first when the object is on the map.
    bool Limbo() override;
    // Moves off to a free neighbouring cell, away from the threat (0 none).
    void Scatter(COORDINATE threat, bool forced = false, bool nokidding = false) override;
    // Arriving in the destination's cell ends the move there.
    void Cell_Entry_Process(int stage) override;
    // The voice answers when picked, sent somewhere or ordered to attack.
    void Response_Select() override;
    void Response_Move() override;
    void Response_Attack() override;
    // The refinery and service depot hand-shakes, then the move starts at
    // once when the vehicle is not driving.
    void Assign_Destination(TARGET target) override;
    // Releases the cells the track still had reserved.
    bool Stop_Driver() override;
    // Ground vehicles and ships keep the path the search found.
    void Fixup_Path(uint8_t* path) override;

    // The track operations.
    // A step of the current track laid by its entry's flags and placed
    // relative to the coordinate driven for; the facing is laid in place.
    COORDINATE Track_Step_Coord(COORDINATE offset, int& facing) const;
    // Begins the next move of the path: true when the vehicle turned in
    // place or the first cell was blocked, false otherwise (also when a
    // move was started).
    bool Start_Of_Move();
    // Advances along the track by this tick's movement; false when not
    // moving or when the object left the game.
    bool While_Moving();
    // Reserves (on) or releases the cells the current track still has to
    // enter: the cell between of a two-cell track and the end cell.
    void Mark_Track(COORDINATE headto, bool on);
    // Drives a track of the pair-of-moves table toward the coordinate (the
    // factory exit from a factory's door).
    bool Start_Track(int control, COORDINATE coord);
    // Turns the body toward the facing when it faces elsewhere.
    void Turn_Toward(int facing);
    // The top speed: the type's with the object's and the house's biases,
    // or the formation's; half for a ship or a vehicle carrying a flag.
    int Top_Speed() const;

    void Walk(RecordWalker& w);
    static constexpr int RecordSize = FootClass::RecordSize + 26;

    uint8_t IsHarvesting : 1;
    uint8_t IsTeleported : 1;   // moved away by the teleport and returns when TeleportTimer runs out
    uint8_t IsTurretLocked : 1;
    uint8_t IsDriveBit3 : 1;    // cleared and never set
    CountdownClass<FrameTickSource> TeleportTimer;
    COORDINATE TeleportOrigin;
    int32_t SpeedAccum;   // movement carried from one tick to the next
    int32_t TrackNumber;  // the entry of the pair-of-moves table driven, -1 none
    int32_t TrackIndex;   // the next step of the track

protected:
    DriveClass(RTTIType rtti, int32_t id, int house);
    DriveClass(RTTIType rtti, NoInitClass x) : FootClass(rtti, x) {}

private:
    // Whether the cell ahead holds an allied object standing still: close
    // to the destination without a radio contact the destination is given
    // up (true), else its occupants are asked to move aside.
    bool Gives_Way_To_Friend(CELL cell);
    // The obstacle in a blocked cell is attacked: a non-allied object, or a
    // wall.
    void Attack_Obstacle(CELL cell);
    // The moves of the path move up by count places.
    void Shift_Path(int count);
    // The refusal sound when the flag asks for it; the flag is cleared.
    void Play_Refusal();
};
