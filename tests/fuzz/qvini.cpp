// The game's INI class: any file loaded with and without its digest check,
// every entry read through the game-value accessors, and a file saved with a
// digest passes its own check when loaded again.
#include <cstdlib>
#include <cstring>

#include "fuzz.h"
#include "library/memfile.h"
#include "model/qvini.h"

// Each input is loaded twice, first without and then with the digest check. What loaded is walked
// through the typed accessors, then saved with a digest, loaded back and saved once more without
// one. A result code outside the three known ones, a save larger than its room or a sealed text
// that fails its own check aborts the run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

namespace {

// Brings the base's section list into reach, so that Read_Everything asks for names the file
// really holds.
struct Probe : QVINIClass {
    using QVINIClass::Sections;
};

void Read_Everything(const Probe& ini)
{
    for (const auto& section : ini.Sections) {
        const char* name = section->Name.c_str();
        for (const auto& entry_record : section->Entries) {
            const char* entry = entry_record.Name.c_str();
            // The results are dropped on purpose: a value meets accessors it was not written for,
            // and the reading itself is the test.
            ini.Get_Leptons(name, entry, 0);
            ini.Get_Percent(name, entry, 0);
            ini.Get_Owners(name, entry, 0);
            ini.Get_Armor(name, entry, 0);
            ini.Get_Sound_Effect(name, entry, -1);
            ini.Get_Anim_Type(name, entry, -1);
            ini.Get_Weapon_Type(name, entry, -1);
            ini.Get_Warhead_Type(name, entry, -1);
            ini.Get_Overlay_Type(name, entry, -1);
            ini.Get_Bullet_Type(name, entry, -1);
            ini.Get_House_Type(name, entry, -1);
            ini.Get_Movie(name, entry, -1);
            ini.Get_Theater(name, entry, -1);
            ini.Get_Trigger_Type(name, entry);
            ini.Get_Theme(name, entry, -1);
            ini.Get_Source(name, entry, -1);
            ini.Get_Crate(name, entry, -1);
            ini.Get_Terrain_Type(name, entry, -1);
            ini.Get_Buildings(name, entry, 0);
        }
    }
}

fuzz::Bytes Saved(QVINIClass& ini, bool digest, int room)
{
    // A block the file allocates starts out full: opening it to write empties it.
    MemoryFileClass file(nullptr, room);
    file.Open(WRITE);
    int wrote = ini.Save(file, digest);
    file.Close();
    if (wrote < 0 || wrote > room) std::abort();
    file.Open(READ);
    fuzz::Bytes text(static_cast<size_t>(file.Size()));
    if (!text.empty() && file.Read(text.data(), int(text.size())) != int(text.size())) std::abort();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Bytes bytes(data, data + size);
    // Saving may write more than was read, so the room grows with the input: 100 bytes of input
    // give 1,424 bytes of room.
    int room = int(size) * 4 + 1024;
    for (bool check : {false, true}) {
        MemoryFileClass file(bytes.data(), int(bytes.size()));
        Probe ini;
        int loaded = ini.Load(file, check);
        if (loaded != QVINIClass::LOAD_FAILED && loaded != QVINIClass::LOAD_OK &&
            loaded != QVINIClass::LOAD_BAD_DIGEST) {
            std::abort();
        }
        Read_Everything(ini);
        // Only a failed load ends the round here. A file with a bad digest goes on to be saved and
        // sealed afresh.
        if (loaded == QVINIClass::LOAD_FAILED) continue;

        fuzz::Bytes sealed = Saved(ini, true, room);
        MemoryFileClass sealed_file(sealed.data(), int(sealed.size()));
        Probe back;
        if (back.Load(sealed_file, true) != QVINIClass::LOAD_OK) {
            std::fprintf(stderr, "a file saved with its digest fails its own check\n");
            std::abort();
        }
        Saved(ini, false, room);
    }
    return 0;
}
