// Mix archives: any file opened as an archive (with the program's key for
// an enciphered header), the members the seeds name looked up and read
// from disk, then the archive cached and the members read from memory.
//   input: the archive
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz.h"
#include "library/buffstraw.h"
#include "library/mix.h"
#include "library/pubkey.h"
#include "model/ini.h"
#include "model/qvfile.h"

namespace {

PublicKeyClass ProgramKey;

// The member names the seed archives use.
const char* const Names[] = {"FUZZ0.DAT", "FUZZ1.DAT", "FUZZ2.DAT", "FUZZ3.DAT", "RULES.INI"};

void Read_Members(MixArchiveClass& mix)
{
    for (const char* name : Names) {
        void* cached = nullptr;
        MixArchiveClass* archive = nullptr;
        int32_t offset = -1;
        int32_t size = -1;
        if (!MixArchiveClass::Locate(name, &cached, &archive, &offset, &size)) continue;
        if (archive != &mix || size < 0 || offset < 0) std::abort();
        if (mix.Is_Cached() && MixArchiveClass::Retrieve(name) == nullptr) std::abort();
        QVFileClass file(name);
        fuzz::Bytes bytes(size_t(size) + 1);
        int got = file.Read(bytes.data(), int(bytes.size()));
        if (got != size) {
            std::fprintf(stderr, "member %s: read %d of %d bytes\n", name, got, size);
            std::abort();
        }
        file.Close();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    INIClass keys;
    BufferStrawClass text(BUILTIN_KEY_TEXT, static_cast<int>(std::strlen(BUILTIN_KEY_TEXT)));
    if (!keys.Parse(text)) std::abort();
    ProgramKey = keys.Get_Key(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = fuzz::Write_File("FUZZ.MIX", data, size);
    MixArchiveClass mix(path.c_str(), &ProgramKey);
    if (!mix.Is_Listed()) return 0;
    if (mix.Get_Count() < 0 || uint64_t(mix.Get_Data_Start()) + mix.Get_Data_Size() > size) std::abort();
    Read_Members(mix);
    if (mix.Cache()) Read_Members(mix);
    return 0;
}
