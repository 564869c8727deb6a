// INI text: any file loaded, every entry read through every accessor, the
// key blocks decoded, and the text saved and loaded again saves the same.
#include <cstdlib>
#include <cstring>

#include "fuzz.h"
#include "library/memfile.h"
#include "model/ini.h"

// Each input is loaded into one Probe, which Read_Everything walks for results that overrun their
// buffers; Saved then writes it out, and a second Probe loads that text and is saved in turn. The
// two saved texts are compared with each other, not with the input, so what the first load drops
// or rewrites is no failure. A broken check aborts, which the fuzzer keeps as a crash.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

namespace {

// The lists, for walking every section by its own name.
struct Probe : INIClass {
    using INIClass::Sections;
};

void Read_Everything(const Probe& ini)
{
    char buffer[130];
    for (const auto& section : ini.Sections) {
        const char* name = section->Name.c_str();
        int count = ini.Entry_Count(name);
        // Runs one index past the last entry: with 3 entries, null is accepted at index 3 but
        // aborts at 0 to 2.
        for (int i = 0; i < count + 1; ++i) {
            const char* entry = ini.Get_Entry(name, i);
            if (entry == nullptr) {
                if (i < count) std::abort();
                continue;
            }
            int got = ini.Get_String(name, entry, "", buffer, int(sizeof(buffer)));
            if (got < 0 || got >= int(sizeof(buffer))) std::abort();
            ini.Get_Int(name, entry, 0);
            ini.Get_Hex(name, entry, 0);
            ini.Get_Bool(name, entry, false);
            ini.Get_Fixed(name, entry, FixedClass());
        }
        // Nine bytes make any longer text hit the limit; the 4096 below let more of it through.
        char small[9];
        int got = ini.Get_Text_Block(name, small, int(sizeof(small)));
        if (got < 0 || got >= int(sizeof(small))) std::abort();
        static char text[4096];
        got = ini.Get_Text_Block(name, text, int(sizeof(text)));
        if (got < 0 || got >= int(sizeof(text))) std::abort();
        uint8_t bytes[7];
        got = ini.Get_Base64_Block(name, bytes, int(sizeof(bytes)));
        // Equality passes here, unlike for the text above: decoded bytes need no place for a
        // terminator, so all 7 may be filled.
        if (got < 0 || got > int(sizeof(bytes))) std::abort();
    }
    ini.Get_Key(true);
    ini.Get_Key(false);
}

fuzz::Bytes Saved(const INIClass& ini, int room)
{
    // A block the file allocates starts out full: opening it to write empties it.
    MemoryFileClass file(nullptr, room);
    file.Open(WRITE);
    int wrote = ini.Save(file);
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
    MemoryFileClass file(bytes.data(), int(bytes.size()));
    Probe ini;
    ini.Load(file);
    Read_Everything(ini);

    // Leaves the text room to grow: 100 bytes of input give 1424. Both saves get the same room, so
    // it cannot cause a difference.
    int room = int(size) * 4 + 1024;
    fuzz::Bytes once = Saved(ini, room);
    MemoryFileClass again_file(once.data(), int(once.size()));
    Probe again;
    again.Load(again_file);
    fuzz::Bytes twice = Saved(again, room);
    if (twice != once) {
        // Ends at the first differing byte, or at the shorter length when one text begins the
        // other.
        size_t at = 0;
        while (at < once.size() && at < twice.size() && once[at] == twice[at]) ++at;
        std::fprintf(stderr, "saved text (%zu bytes) changes when loaded and saved again (%zu bytes) at byte %zu\n",
                     once.size(), twice.size(), at);
        std::abort();
    }
    return 0;
}
