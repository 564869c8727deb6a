/*
 * Turns the running game into one sealed block of bytes and back, and keeps such blocks as files
 * in numbered slots. Saving writes the state as a plain body of records, then compresses,
 * enciphers and digests it behind a readable header; loading checks the header and digest, undoes
 * those steps and replaces the global state part by part. References travel as target numbers, so
 * the heaps have to be loaded before the lists that name their objects. The order of writes in
 * Save_Game_Body is the format, and Load_Game_Body has to follow it step for step. Before a load
 * clears anything, the running game is saved to memory, to be read back if the file is refused.
 */
#include "shell/saveload.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "buildings/building.h"
#include "display/display.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "editor/mapedit.h"
#include "effects/vortex.h"
#include "houses/base.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/trigger.h"
#include "library/blowpipe.h"
#include "library/blwstraw.h"
#include "library/buffstraw.h"
#include "library/lzopipe.h"
#include "library/lzostraw.h"
#include "library/sha.h"
#include "library/shapipe.h"
#include "model/cargo.h"
#include "model/heapsave.h"
#include "model/logic.h"
#include "model/qvfile.h"
#include "model/qvini.h"
#include "model/saveload.h"
#include "model/target.h"
#include "net/session.h"
#include "platform/debug.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "shell/choose.h"
#include "shell/disc.h"
#include "shell/globals.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/scenfile.h"
#include "shell/select.h"
#include "shell/rules.h"
#include "shell/special.h"
#include "shell/startup.h"
#include "shell/textstring.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"
#include "terrain/terrain.h"
#include "ui/options.h"
#include "ui/score.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"
#include "ui/options.h"

namespace {

// The most a saved-game file may hold: far above any game's, and a bound on
// what a foreign file makes the loader allocate.
constexpr int SAVE_FILE_MAX = 64 << 20;
// What a save is written under until it is whole.
constexpr const char* SAVE_TEMPORARY = "SAVETEMP.$$$";
// The name a house whose player is gone takes.
constexpr int TXT_COMPUTER_PLAYER = 294;

// The end of a pipe chain: it passes nothing on and gathers the bytes in memory. A null source or
// a length of zero or less adds nothing and reports 0.
class GrowingPipe : public PipeClass {
public:
    int Put(const void* source, int length) override
    {
        if (source == nullptr || length <= 0) return 0;
        Bytes.append(static_cast<const char*>(source), size_t(length));
        return length;
    }
    std::string Bytes;
};

// Low byte first whatever the machine's own order is: 0x12345678 goes out as 78 56 34 12. Signed
// values pass through as their two's complement bits and are cast back by the reader.
void Put_U32(PipeClass& pipe, uint32_t value)
{
    uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    pipe.Put(bytes, 4);
}

uint32_t Get_U32(const uint8_t* bytes)
{
    // Each byte is widened before its shift. As a plain int, a top byte of 0x80 or more shifted by
    // 24 would run into the sign bit.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// On a short read the value stays as it was, so a caller has to test the result before using it.
bool Read_U32(StrawClass& straw, uint32_t& value)
{
    uint8_t bytes[4];
    if (straw.Get(bytes, 4) != 4) return false;
    value = Get_U32(bytes);
    return true;
}

// The cipher key: the first 56 bytes of the built-in public key's modulus
// as the program holds it after start-up, zero-filled when shorter.
void Make_Save_Key(uint8_t key[56])
{
    std::memset(key, 0, 56);
    // The encoding can be longer than the key, so it goes into a buffer sized for the largest
    // modulus and at most 56 bytes of it are copied. Sealing and opening both come here, since a
    // file can be opened only with the key it was sealed with.
    std::vector<uint8_t> encoded(size_t(XMP_DER_Max_Size(MAX_UNIT_PRECISION)) + 16);
    int size = BuiltinPublicKey.Encode_Modulus(encoded.data());
    std::memcpy(key, encoded.data(), size_t(std::clamp(size, 0, 56)));
}

// One walked record through the pipe.
template <class Record>
bool Put_Record(PipeClass& pipe, Record& record)
{
    // The record is walked into memory first and reaches the pipe only when the walk succeeded, so
    // a failed record leaves no partial bytes behind.
    RecordWriter writer;
    record.Walk(writer);
    if (!writer.Ok()) return false;
    pipe.Put(writer.Data().data(), writer.Size());
    return true;
}

// One record of exactly size bytes read from the straw through its walk.
template <class Record>
bool Get_Record(StrawClass& straw, Record& record, int size, const char* what, std::string& why)
{
    // The size is the caller's and the walk has to use up exactly that many bytes. A walk that
    // wants more fails in the reader, one that wants fewer leaves a remainder, and both are
    // refused, so a changed Walk needs its size constant changed with it.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (straw.Get(bytes.data(), size) != size) {
        why = std::string(what) + " is cut short";
        return false;
    }
    RecordReader reader(bytes.data(), size);
    record.Walk(reader);
    if (!reader.Ok() || reader.Remaining() != 0) {
        why = std::string(what) + ": " + (reader.Ok() ? std::string("record size") : reader.Error_Text());
        return false;
    }
    return true;
}

// A count, then one target number for each trigger, in list order. Load_Trigger_List reads the
// same form.
void Save_Trigger_List(PipeClass& pipe, const DynamicVectorClass<TriggerClass*>& list)
{
    Put_U32(pipe, uint32_t(list.Count()));
    for (int i = 0; i < list.Count(); ++i) Put_U32(pipe, As_Target(list[i]));
}

// Works only after Load_Heaps, because the numbers are turned into trigger pointers on the spot.
// The old list is emptied first, and a failure part way leaves it partly filled; the caller gives
// up the whole load then.
bool Load_Trigger_List(StrawClass& straw, DynamicVectorClass<TriggerClass*>& list, const char* what, std::string& why)
{
    list.Clear();
    uint32_t count = 0;
    if (!Read_U32(straw, count)) {
        why = std::string(what) + " is cut short";
        return false;
    }
    // Checked before the loop, so a damaged count is refused at once instead of being followed
    // through the rest of the file.
    if (count > uint32_t(Triggers.Length())) {
        why = std::string(what) + " holds more triggers than there can be";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t target = 0;
        if (!Read_U32(straw, target)) {
            why = std::string(what) + " is cut short";
            return false;
        }
        TriggerClass* trigger = As_Trigger(target);
        if (trigger == nullptr || !list.Add(trigger)) {
            why = std::string(what) + " names no trigger";
            return false;
        }
    }
    return true;
}

// The most objects the layers can name.
int Layer_Limit()
{
    // The lengths of all eleven object heaps added up. Load_Layer uses the sum to bound a layer's
    // count and Load_Game_Extras to bound the selection's.
    return Aircraft.Length() + Anims.Length() + Buildings.Length() + Bullets.Length() + Infantry.Length() +
           Overlays.Length() + Smudges.Length() + Templates.Length() + Terrains.Length() + Units.Length() +
           Vessels.Length();
}

// Loading takes in the stored entries and decoding turns them into objects, so the heaps have to
// be whole by now. The two steps fail with different reasons: a bad length or a name without an
// object.
bool Load_Layer(StrawClass& straw, LayerClass& layer, const char* what, std::string& why)
{
    if (!layer.Load(straw, Layer_Limit())) {
        why = std::string(what) + " is cut short or too long";
        return false;
    }
    if (!layer.Decode_Pointers()) {
        why = std::string(what) + " names no object";
        return false;
    }
    return true;
}

// The survivors of the last mission: a count, then the records in list
// order.
void Save_Carryovers(PipeClass& pipe)
{
    // The list keeps no count of its own, so it is walked once to count and once to write; the
    // loader needs the number before the first record.
    int count = 0;
    for (LinkClass* node = Carryovers; node != nullptr; node = node->Next) ++count;
    Put_U32(pipe, uint32_t(count));
    for (LinkClass* node = Carryovers; node != nullptr; node = node->Next) {
        Put_Record(pipe, *static_cast<CarryoverClass*>(node));
    }
}

// The bytes CarryoverClass::Walk handles for one survivor. Get_Record refuses the record if the
// two disagree.
constexpr int CARRYOVER_RECORD_SIZE = 21;
// More survivors than every heap of them could hold is no list a game made.
constexpr uint32_t CARRYOVER_MAX = 4096;

// Replaces the present list with the file's, in the same order. Records that were linked before a
// failure stay in Carryovers, while the one that failed is deleted here because nothing else holds
// it yet.
bool Load_Carryovers(StrawClass& straw, std::string& why)
{
    Free_Carryovers();
    uint32_t count = 0;
    if (!Read_U32(straw, count)) {
        why = "the survivors' list is cut short";
        return false;
    }
    if (count > CARRYOVER_MAX) {
        why = "the survivors' list is too long";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        CarryoverClass* record = new CarryoverClass;
        if (!Get_Record(straw, *record, CARRYOVER_RECORD_SIZE, "a survivor's record", why)) {
            delete record;
            return false;
        }
        // The record has to stand alone before it joins the list. The first one becomes the head
        // and later ones go to the tail, which keeps the saved order.
        record->Clear_Links();
        if (Carryovers == nullptr) {
            Carryovers = record;
        } else {
            record->Add_Tail(*Carryovers);
        }
    }
    return true;
}

// The player's house, the frame, the selection, the vortex and the fate of
// the scenario's special soldier.
void Save_Game_Extras(PipeClass& pipe)
{
    Put_U32(pipe, uint32_t(PlayerPtr != nullptr ? PlayerPtr->Type_Number() : HOUSE_NONE));
    Put_U32(pipe, uint32_t(Frame));
    Put_U32(pipe, uint32_t(CurrentObject.Count()));
    for (int i = 0; i < CurrentObject.Count(); ++i) Put_U32(pipe, As_Target(CurrentObject[i]));
    Vortex.Save(pipe);
    Put_U32(pipe, uint32_t(E7LostNow));
    Put_U32(pipe, uint32_t(E7LostAtStart));
}

// Comes after the heaps, since it looks up the player's house and the selected objects among what
// they hold. A game without a valid player's house is refused, so after a success PlayerPtr is not
// null.
bool Load_Game_Extras(StrawClass& straw, std::string& why)
{
    uint32_t house = 0, frame = 0, count = 0;
    if (!Read_U32(straw, house) || !Read_U32(straw, frame) || !Read_U32(straw, count)) {
        why = "the player's view is cut short";
        return false;
    }
    PlayerPtr = Is_House_Number(int(house)) ? HouseClass::Find_By_Type(int(house)) : nullptr;
    if (PlayerPtr == nullptr) {
        why = "the player's house is none of the game's";
        return false;
    }
    ChosenHouse = PlayerPtr->Type_Number();
    // The frame travels as unsigned bits, so the sign is tested after the cast: FFFFFFFF reads as
    // -1 and is refused.
    if (int32_t(frame) < 0) {
        why = "the frame count is negative";
        return false;
    }
    Frame = int32_t(frame);
    if (count > uint32_t(Layer_Limit())) {
        why = "the selection is too long";
        return false;
    }
    // The objects were loaded with their own selected flags, and the list has to agree with them.
    // An object whose flag is off, or one named twice, refuses the file.
    CurrentObject.Clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t target = 0;
        if (!Read_U32(straw, target)) {
            why = "the selection is cut short";
            return false;
        }
        // The selection holds what the player had picked, each once.
        ObjectClass* object = As_Object(target);
        if (object == nullptr || !object->IsSelected || CurrentObject.Find(object) != -1 ||
            !CurrentObject.Add(object)) {
            why = "the selection names nothing selected";
            return false;
        }
    }
    if (!Vortex.Load(straw)) {
        why = "the vortex is cut short or damaged";
        return false;
    }
    uint32_t lost_now = 0, lost_at_start = 0;
    if (!Read_U32(straw, lost_now) || !Read_U32(straw, lost_at_start)) {
        why = "the special soldier's fate is cut short";
        return false;
    }
    E7LostNow = int32_t(lost_now);
    E7LostAtStart = int32_t(lost_at_start);
    return true;
}

// What a network game's file adds: the session's part, then the choices
// that the game goes on with and the player's options.
void Save_Session_Extras(PipeClass& pipe)
{
    Session.Save(pipe);
    Put_U32(pipe, uint32_t(BuildLevel));
    Put_U32(pipe, uint32_t(ShowWholeMap));
    Put_U32(pipe, uint32_t(Seed));
    uint8_t chosen = uint8_t(ChosenHouse);
    pipe.Put(&chosen, 1);
    Put_U32(pipe, SpecialFlags);
    uint8_t options[PLAYER_OPTIONS_RECORD_SIZE];
    PlayerOptions.Write_Record(options);
    pipe.Put(options, PLAYER_OPTIONS_RECORD_SIZE);
}

bool Load_Session_Extras(StrawClass& straw, std::string& why)
{
    SessionClass& session = Session;
    // The session's part goes over a copy first: a file whose values no
    // game has leaves the session as it was.
    const uint8_t color = session.Color, preferred = session.PreferredColor, side = session.PlayerHouse;
    const int players = session.NumPlayers;
    if (!session.Load(straw)) {
        why = "the session is cut short";
        return false;
    }
    // The ranges are judged here but acted on further down, after the remaining choices are read,
    // so that a file cut short is reported as such first.
    const bool session_ok = session.NumPlayers >= 0 && session.NumPlayers <= MAX_PLAYERS && session.Color < 8 &&
                            session.PreferredColor < 8 && session.UnitCount >= 0 && session.UnitCount <= 100 &&
                            session.Credits >= 0 && session.AIEnabled >= 0 && session.AIEnabled <= 1;
    uint32_t level = 0, whole = 0, seed = 0, flags = 0;
    uint8_t chosen = 0;
    uint8_t options[PLAYER_OPTIONS_RECORD_SIZE];
    if (!Read_U32(straw, level) || !Read_U32(straw, whole) || !Read_U32(straw, seed) || straw.Get(&chosen, 1) != 1 ||
        !Read_U32(straw, flags) || straw.Get(options, PLAYER_OPTIONS_RECORD_SIZE) != PLAYER_OPTIONS_RECORD_SIZE) {
        why = "the session's choices are cut short";
        return false;
    }
    if (!session_ok || level < 1 || level > 99 || whole > 1 || chosen >= HOUSE_COUNT) {
        session.Color = color;
        session.PreferredColor = preferred;
        session.PlayerHouse = side;
        session.NumPlayers = players;
        why = "the session holds values no game has";
        return false;
    }
    // From here on nothing can fail. The level, map, seed, house, flags and options are assigned
    // only after all of them were read and the ranges checked, so a refusal leaves these six as
    // they were.
    BuildLevel = int(level);
    ShowWholeMap = whole != 0;
    Seed = int32_t(seed);
    ChosenHouse = chosen;
    SpecialFlags = flags;
    PlayerOptions.Read_Record(options);
    return true;
}

// The rules the game is played by: the rules file's, then its scenario's
// own changes, as its beginning read them. A loaded game does not begin its
// scenario again, so without this a game resumed in a new session (or
// after another scenario) would play by other rules than it was saved
// under. A scenario file no longer at hand leaves the rules file's. The
// ore option of a network game comes back with the session's special
// options, which the file holds.
void Read_Game_Rules()
{
    QVINIClass ini;
    QVFileClass file(CurrentScenario.ScenarioFileName);
    const bool read = file.Exists() && ini.Load(file, true) != QVINIClass::LOAD_FAILED;
    if (!read) {
        platform::Debug_Printf("The saved game's scenario \"%s\" cannot be read: the rules file's rules hold\n",
                               CurrentScenario.ScenarioFileName);
    }
    Read_Rules_For_Scenario(read ? &ini : nullptr);
}

// What a loaded game needs beyond its records: its rules, the screen's
// gadgets, a complete redraw, the bridges counted and the sidebar's
// pictures.
void Finish_Load()
{
    Read_Game_Rules();
    Map.Init_Buttons();
    Map.Mark_For_Redraw(true);
    Update_Bridge_Count();
    ScenarioInitDepth = 0;
    Map.Reload_Side_Shapes();
}

// The header fields of a file in memory.
struct SavedHeader {
    char Description[SAVE_DESCRIPTION_SIZE];
    int32_t Scenario;
    uint8_t House;
    uint32_t Version;
};

// The places are fixed bytes: scenario at 44, house at 48, version at 49 to 52, written to match
// by Seal_Saved_Game. The caller must supply at least 53 bytes, and the description is copied as
// it stands, with no terminator guaranteed.
void Take_Header(const uint8_t* file, SavedHeader& header)
{
    std::memcpy(header.Description, file, SAVE_DESCRIPTION_SIZE);
    header.Scenario = int32_t(Get_U32(file + 44));
    header.House = file[48];
    header.Version = Get_U32(file + 49);
}

// Succeeds only with the full size the file reported. An empty file counts as read;
// Open_Saved_Game then refuses it for its missing header.
bool Read_Whole_File(const char* name, std::vector<uint8_t>& bytes, std::string& why)
{
    platform::FileHandle handle = platform::File_Open(name, platform::FileOpenMode::READ);
    if (handle == platform::NO_FILE_HANDLE) {
        why = std::string("there is no ") + name;
        return false;
    }
    int32_t size = platform::File_Size(handle);
    bool ok = size >= 0 && size <= SAVE_FILE_MAX;
    if (ok) {
        bytes.resize(size_t(size));
        int done = 0;
        // One read may return less than was asked for, so it goes on from where the last one
        // ended. A read of nothing before the size is reached is a failure, which also keeps the
        // loop from running forever.
        while (ok && done < size) {
            int got = platform::File_Read(handle, bytes.data() + done, size - done);
            if (got <= 0) ok = false;
            else done += got;
        }
    }
    platform::File_Close(handle);
    if (!ok) why = std::string(name) + " cannot be read whole";
    return ok;
}

// Writes under the temporary name and renames at the end, so a full disk or a failed write leaves
// the slot's earlier file untouched.
bool Write_Whole_File(const char* name, const std::string& bytes)
{
    platform::FileHandle handle = platform::File_Open(SAVE_TEMPORARY, platform::FileOpenMode::WRITE);
    if (handle == platform::NO_FILE_HANDLE) return false;
    int done = 0;
    bool ok = true;
    while (ok && done < int(bytes.size())) {
        int put = platform::File_Write(handle, bytes.data() + done, int(bytes.size()) - done);
        if (put <= 0) ok = false;
        else done += put;
    }
    // The order matters: the bytes are flushed and the file closed before the rename gives it the
    // slot's name. The close is done even after an error, to give back the handle, and a failure
    // at any step deletes the temporary file.
    if (ok) ok = platform::File_Flush(handle);
    if (!platform::File_Close(handle)) ok = false;
    if (ok) ok = platform::File_Rename(SAVE_TEMPORARY, name);
    if (!ok) platform::File_Delete(SAVE_TEMPORARY);
    return ok;
}

}  // namespace

// The name buffer must hold 16 characters. Slot 7 gives SAVEGAME.007, while numbers outside 0 to
// 999 are clamped, so 1500 shares SAVEGAME.999. The network slot is tested before the clamp could
// change its number.
void Save_Game_Name(int slot, char* name)
{
    if (slot == NET_SAVE_SLOT) {
        std::snprintf(name, 16, "SAVEGAME.NET");
    } else {
        std::snprintf(name, 16, "SAVEGAME.%03d", std::clamp(slot, 0, 999));
    }
}

void Code_All_Pointers()
{
    // Every record writes its references as target numbers from the live
    // pointers, so the running game is not changed for the time of writing.
    Code_Heap_Pointers();
}

bool Decode_All_Pointers(std::string& error)
{
    // After a save the records were written from the live pointers, and
    // this leaves them be; after a load the heaps' numbers become pointers
    // (the cells and lists follow once the heaps are whole).
    return Decode_Heap_Pointers(error);
}

// Any change to the order or content here needs the same change in Load_Game_Body and a new
// SaveGameVersion, the value by which Open_Saved_Game turns away files of another layout. False
// means the scenario, map, heaps or score could not be written, and the pipe then holds a useless
// part.
bool Save_Game_Body(PipeClass& pipe, bool network)
{
    // The scenario has to be the first record: Open_Saved_Game looks for its number at a fixed
    // byte of the body.
    if (!Put_Record(pipe, CurrentScenario)) return false;
    if (!Map.Save_Map(pipe)) return false;
    if (!Save_Heaps(pipe)) return false;
    Logic.Save(pipe);
    Save_Trigger_List(pipe, MapTriggers);
    Save_Trigger_List(pipe, LogicTriggers);
    for (const auto& list : HouseTriggers) Save_Trigger_List(pipe, list);
    for (const LayerClass& layer : DisplayLayers) layer.Save(pipe);
    // The score's clock of real time counts no time spent saving: it is
    // saved stopped, with what it ran so far, and runs on afterwards.
    Score.RunStopwatch.Stop();
    // The result is held back until the clock runs again, so a failed save does not leave it
    // stopped.
    const bool scored = Score.Save(pipe);
    Score.RunStopwatch.Start();
    if (!scored) return false;
    BasePlan.Save(pipe);
    Save_Carryovers(pipe);
    Save_Game_Extras(pipe);
    if (network) Save_Session_Extras(pipe);
    return true;
}

// Writes straight into the global state as it reads, so a failure leaves a mixture of old and new.
// Load_Saved_Game deals with that by clearing the scenario and putting the kept game back.
bool Load_Game_Body(StrawClass& straw, bool network, std::string& why)
{
    // Read into a local record first, so CurrentScenario changes only when the whole record is
    // good.
    ScenarioClass scenario;
    if (!Get_Record(straw, scenario, ScenarioClass::RecordSize, "the scenario", why)) return false;
    CurrentScenario = scenario;
    if (!Map.Load_Map(straw, why)) return false;
    if (!Load_Heaps(straw, why)) return false;
    // The map comes before the heaps in the file, so its cells could not find their objects while
    // being read. They are resolved here, with the heaps in place.
    if (!Map.Decode_Pointers()) {
        why = "a cell names no object";
        return false;
    }
    if (!Load_Layer(straw, Logic, "the logic list", why)) return false;
    if (!Load_Trigger_List(straw, MapTriggers, "the map's triggers", why)) return false;
    if (!Load_Trigger_List(straw, LogicTriggers, "the timed triggers", why)) return false;
    for (auto& list : HouseTriggers) {
        if (!Load_Trigger_List(straw, list, "a house's triggers", why)) return false;
    }
    static const char* const layer_names[] = {"the ground layer", "the air layer", "the top layer"};
    for (int i = 0; i < LAYER_COUNT; ++i) {
        if (!Load_Layer(straw, DisplayLayers[i], layer_names[i % 3], why)) return false;
    }
    if (!Score.Load(straw, why)) return false;
    // The score's clock of real time goes on from what it had run when the
    // game was saved.
    Score.RunStopwatch.Started = -1;
    Score.RunStopwatch.Start();
    BasePlan.Clear();
    if (!BasePlan.Load(straw)) {
        why = "the base plan is damaged";
        return false;
    }
    if (!Load_Carryovers(straw, why)) return false;
    if (!Load_Game_Extras(straw, why)) return false;
    if (network && !Load_Session_Extras(straw, why)) return false;
    // The body has to end exactly here. This also catches a network game read as an ordinary one,
    // whose session part would be left over.
    uint8_t more = 0;
    if (straw.Get(&more, 1) != 0) {
        why = "bytes follow the end of the game";
        return false;
    }
    return true;
}

// Returns an empty string when the body could not be written. A finished file has at least its
// header, so the two cannot be confused.
std::string Make_Saved_Game(const char* description, bool network)
{
    GrowingPipe body;
    Code_All_Pointers();
    bool whole = Save_Game_Body(body, network);
    std::string unused;
    // Decoding follows the coding whether or not the body was written, so the running game goes on
    // after a failed save too.
    Decode_All_Pointers(unused);
    if (!whole) return std::string();
    return Seal_Saved_Game(description, ScenarioNumber, PlayerPtr != nullptr ? PlayerPtr->Type_Number() : HOUSE_NONE,
                           body.Bytes);
}

std::string Seal_Saved_Game(const char* description, int scenario, int house, const std::string& body)
{
    // Compressed, then enciphered, then digested.
    GrowingPipe sealed;
    SHA1PipeClass sha;
    BlowfishPipeClass cipher(CRYPT_ENCRYPT);
    LZOPipeClass lzo(COMP_COMPRESS, 4096);
    uint8_t key[56];
    Make_Save_Key(key);
    cipher.Key(key, 56);
    // The chain is linked from its end: the body enters the compressor, passes through the cipher
    // and the digest and ends in the sealed bytes. The digest is therefore taken over the
    // enciphered bytes, and Open_Saved_Game can check it before it deciphers anything.
    sha.Send_To(&sealed);
    cipher.Send_To(&sha);
    lzo.Send_To(&cipher);
    lzo.Put(body.data(), int(body.size()));
    // Pushes out what the compressor still holds of its last block. Without it the end of the body
    // would be missing, and the digest, taken below, would not cover it.
    lzo.Flush();

    std::string file(SAVE_HEADER_SIZE, '\0');
    char text[SAVE_DESCRIPTION_MAX + 1] = {};
    // The buffer is one byte longer than the copy and starts zeroed, so a description cut at the
    // limit still ends in a terminator.
    if (description != nullptr) std::strncpy(text, description, SAVE_DESCRIPTION_MAX);
    size_t length = std::strlen(text);
    std::memcpy(&file[0], text, length);
    // The text is followed by a line end, a terminator and the DOS end-of-file mark. For "Alpha"
    // the letters fill bytes 0 to 4, the line end 5 and 6, the zero 7 and the mark 8; the rest up
    // to the scenario number stays zero.
    file[length] = '\r';
    file[length + 1] = '\n';
    file[length + 2] = '\0';
    file[length + 3] = char(0x1A);
    auto put_word = [&](int at, uint32_t value) {
        for (int i = 0; i < 4; ++i) file[size_t(at + i)] = char(uint8_t(value >> (8 * i)));
    };
    // Low byte first, as Get_U32 reads it: scenario 300 is stored as 2C 01 00 00 at bytes 44 to
    // 47.
    put_word(44, uint32_t(scenario));
    file[48] = char(uint8_t(house));
    put_word(49, SaveGameVersion);
    uint8_t digest[20];
    sha.Result(digest);
    std::memcpy(&file[SAVE_DIGEST_OFFSET], digest, 20);
    file += sealed.Bytes;
    return file;
}

// Checks and unpacks a file without touching the running game. The tests go from cheap to costly:
// size, version, digest, then the expansion. After a failure the body may hold a part, which the
// caller must not use.
bool Open_Saved_Game(const uint8_t* file, int size, std::string& body, std::string& why)
{
    body.clear();
    if (file == nullptr || size < SAVE_HEADER_SIZE) {
        why = "the header is cut short";
        return false;
    }
    SavedHeader header;
    Take_Header(file, header);
    // Tested before the digest, so an intact file of another version gets its own reason.
    if (header.Version != SaveGameVersion) {
        why = "the file is of another version";
        return false;
    }
    SHA1DigestClass sha;
    sha.Hash(file + SAVE_HEADER_SIZE, size - SAVE_HEADER_SIZE);
    uint8_t digest[20];
    sha.Result(digest);
    if (std::memcmp(digest, file + SAVE_DIGEST_OFFSET, 20) != 0) {
        why = "the digest does not match: the file is damaged";
        return false;
    }

    BufferStrawClass source(file + SAVE_HEADER_SIZE, size - SAVE_HEADER_SIZE);
    BlowfishStrawClass cipher(CRYPT_DECRYPT);
    LZOStrawClass lzo(COMP_DECOMPRESS, 4096);
    uint8_t key[56];
    Make_Save_Key(key);
    cipher.Key(key, 56);
    // The reverse of the sealing chain, worked by pulling: each request to the decompressor draws
    // enciphered bytes from the file through the cipher.
    cipher.Draw_From(&source);
    lzo.Draw_From(&cipher);
    char chunk[32000];
    for (;;) {
        int got = lzo.Get(chunk, int(sizeof chunk));
        if (got > 0) body.append(chunk, size_t(got));
        // A chunk that is not full marks the end of the data, so a body of exactly 64000 bytes
        // takes a third, empty read to finish.
        if (got < int(sizeof chunk)) break;
        // A small file can expand enormously, so the body is held to four times SAVE_FILE_MAX, 256
        // MB. The test follows each full chunk and can be overrun by at most one chunk of 32000
        // bytes.
        if (body.size() > size_t(SAVE_FILE_MAX) * 4) {
            why = "the body expands beyond any game";
            return false;
        }
    }
    // Asked after the loop because a damaged stream also ends in a short chunk and looks like a
    // normal end until then.
    if (lzo.Has_Failed()) {
        why = "the compressed body is damaged";
        return false;
    }
    // The header names the scenario the body holds.
    constexpr size_t SCENARIO_NUMBER_AT = 235;
    // The size is tested first, so the four bytes at 235 to 238 exist before they are read. The
    // place follows from the layout of the scenario's record and has to move with it.
    if (body.size() < SCENARIO_NUMBER_AT + 4 ||
        int32_t(Get_U32(reinterpret_cast<const uint8_t*>(body.data()) + SCENARIO_NUMBER_AT)) != header.Scenario) {
        why = "the header names another scenario than the game it holds";
        return false;
    }
    return true;
}

// Either the file's game is running at the end, or the load is refused with the reason in why and
// the earlier game is read back from memory if there was one.
bool Load_Saved_Game(const uint8_t* file, int size, bool network, std::string& why)
{
    std::string body;
    // A file that fails here is refused while the running game is still untouched, so nothing has
    // to be restored.
    if (!Open_Saved_Game(file, size, body, why)) return false;
    const uint8_t house = file[48];

    // The running game, kept to be put back should the file prove bad.
    GrowingPipe kept;
    // A scenario with a theater and a map with cells mean there is a game to keep. Without them,
    // or when keeping it fails, a bad file ends in a cleared scenario.
    bool can_restore = CurrentScenario.Theater >= 0 && Map.Cells.Length() > 0;
    if (can_restore) {
        Code_All_Pointers();
        can_restore = Save_Game_Body(kept, network);
        std::string unused;
        Decode_All_Pointers(unused);
    }

    // The session as it stands, for a network file that proves bad while
    // no game runs (the set-up dialogs load before any game).
    GrowingPipe session_kept;
    if (network) Save_Session_Extras(session_kept);
    // The player count and the house numbers are kept apart from the session's bytes, because
    // Reconnect_Players may change both before the load is refused.
    const int players = Session.NumPlayers;
    std::vector<int8_t> houses;
    for (int i = 0; i < Session.Players.Count(); ++i) houses.push_back(Session.Players[i]->HouseID);

    // Has to come after the game and session were kept, as it takes down the state they were
    // written from.
    Clear_Scenario();
    BufferStrawClass straw(body.data(), int(body.size()));
    bool loaded = Load_Game_Body(straw, network, why);
    // PlayerPtr is certain to be set when loaded is true, since Load_Game_Extras refuses a file
    // without the player's house.
    if (loaded && PlayerPtr->Type_Number() != house) {
        why = "the header names another house than the game's player";
        loaded = false;
    }
    // The players of a network game must be the file's: a game whose
    // players do not match is refused before anything else is given up.
    if (loaded && network && !Reconnect_Players()) {
        why = "the players do not match the game's";
        loaded = false;
    }
    if (!loaded) {
        if (network) {
            BufferStrawClass back(session_kept.Bytes.data(), int(session_kept.Bytes.size()));
            std::string again;
            Load_Session_Extras(back, again);
            Session.NumPlayers = players;
            for (int i = 0; i < Session.Players.Count() && i < int(houses.size()); ++i) {
                Session.Players[i]->HouseID = houses[size_t(i)];
            }
        }
        platform::Debug_Printf("Saved game refused: %s\n", why.c_str());
        Clear_Scenario();
        if (can_restore) {
            BufferStrawClass back(kept.Bytes.data(), int(kept.Bytes.size()));
            std::string again;
            // Errors of the restoring go to a string of their own, so the caller still learns why
            // the file was refused.
            bool restored = Load_Game_Body(back, network, again);
            if (!restored) platform::Debug_Printf("The running game could not be put back: %s\n", again.c_str());
            Finish_Load();
        }
        return false;
    }
    Finish_Load();
    return true;
}

bool Save_Game(int slot, const char* description)
{
    char name[16];
    Save_Game_Name(slot, name);
    std::string file = Make_Saved_Game(description, slot == NET_SAVE_SLOT);
    if (file.empty()) return false;
    return Write_Whole_File(name, file);
}

bool Load_Game(int slot, std::string* why)
{
    char name[16];
    Save_Game_Name(slot, name);
    std::string reason;
    std::vector<uint8_t> file;
    bool network = slot == NET_SAVE_SLOT;
    // The file is opened as a game only when it was read whole, so the reason left is that of the
    // first step that failed.
    bool loaded = Read_Whole_File(name, file, reason) &&
                  Load_Saved_Game(file.data(), int(file.size()), network, reason);
    if (loaded) {
        if (RequiredDisc != -2) RequiredDisc = 0;
        // By now the loaded game has replaced the earlier one, so a missing disc cannot be
        // answered by returning false: the program releases its system objects and ends.
        if (!Require_Disc(RequiredDisc)) {
            Release_System_Objects();
            platform::Exit_Program(255, nullptr);
        }
        if (network) Session.JustLoaded = true;
    }
    if (why != nullptr) *why = reason;
    return loaded;
}

// Goes as far as unpacking the body and then drops it, leaving the running game alone. The records
// inside are not walked, so Load_Game can still refuse a file that passes here.
bool Check_Saved_Game(int slot, std::string& why)
{
    char name[16];
    Save_Game_Name(slot, name);
    std::vector<uint8_t> file;
    std::string body;
    return Read_Whole_File(name, file, why) && Open_Saved_Game(file.data(), int(file.size()), body, why);
}

// Reads just the bytes before the digest, which is enough to list a slot without opening its body.
// A missing or short file leaves scenario and house unset. With another version all fields are
// filled in but the result is false. A description buffer, if given, needs SAVE_DESCRIPTION_SIZE
// characters.
bool Read_Game_Header(int slot, char* description, int& scenario, int& house)
{
    char name[16];
    Save_Game_Name(slot, name);
    if (description != nullptr) description[0] = '\0';
    platform::FileHandle handle = platform::File_Open(name, platform::FileOpenMode::READ);
    if (handle == platform::NO_FILE_HANDLE) return false;
    uint8_t bytes[SAVE_DIGEST_OFFSET];
    int got = 0;
    while (got < SAVE_DIGEST_OFFSET) {
        int part = platform::File_Read(handle, bytes + got, SAVE_DIGEST_OFFSET - got);
        if (part <= 0) break;
        got += part;
    }
    platform::File_Close(handle);
    if (got != SAVE_DIGEST_OFFSET) return false;
    SavedHeader header;
    Take_Header(bytes, header);
    if (description != nullptr) {
        // The text up to its terminator, without the line end.
        header.Description[SAVE_DESCRIPTION_SIZE - 1] = '\0';
        size_t length = std::strlen(header.Description);
        // "Alpha" with its line end has length 7 and is cut back to 5. The length test keeps the
        // two look-backs inside the text when it is shorter than a line end.
        if (length >= 2 && header.Description[length - 2] == '\r' && header.Description[length - 1] == '\n') {
            length -= 2;
        }
        std::memcpy(description, header.Description, length);
        description[length] = '\0';
    }
    scenario = header.Scenario;
    house = header.House;
    return header.Version == SaveGameVersion;
}

// Ties the connected players to the loaded houses by name, in two passes. The first only checks
// that each player has a house and changes nothing; the second hands out house numbers and gives
// houses without a player to the computer.
bool Reconnect_Players()
{
    // With nobody in the player list there is nothing to match, and the houses stay as the file
    // has them.
    if (Session.Players.Count() == 0) return true;
    auto same_name = [](const char* a, const char* b) { return strcasecmp(a, b) == 0; };
    const int first = HOUSE_MULTI1;
    const int last = std::min(HOUSE_COUNT, first + Session.PlayerSlots);
    for (int i = 0; i < Session.Players.Count(); ++i) {
        bool found = false;
        for (int type = first; type < last && !found; ++type) {
            HouseClass* house = HouseClass::Find_By_Type(type);
            if (house != nullptr && same_name(house->PlayerName, Session.Players[i]->Name)) found = true;
        }
        if (!found) return false;
    }
    for (int type = first; type < last; ++type) {
        HouseClass* house = HouseClass::Find_By_Type(type);
        if (house == nullptr || !house->IsHuman) continue;
        NetNode* player = nullptr;
        for (int i = 0; i < Session.Players.Count() && player == nullptr; ++i) {
            if (same_name(house->PlayerName, Session.Players[i]->Name)) player = Session.Players[i];
        }
        if (player != nullptr) {
            player->HouseID = int8_t(type);
        } else {
            // A human house whose player is absent goes on under the computer, at the highest IQ
            // the rules allow. With three humans in the file and two of them connected, the count
            // falls from 3 to 2 here and matches the two players below.
            house->IsHuman = 0;
            house->IsProducing = 1;
            house->IQ = Rules.MaxIQ;
            std::snprintf(house->PlayerName, sizeof house->PlayerName, "%s", Text_String(TXT_COMPUTER_PLAYER));
            --Session.NumPlayers;
        }
    }
    // After the takeovers the session's count has to equal the number of connected players; if it
    // does not, the caller refuses the game.
    return Session.Players.Count() == Session.NumPlayers;
}
