#include "library/readfile.h"

#include <cstdio>

bool Read_Data_File(const char* name, std::vector<uint8_t>& data, size_t max_size)
{
    data.clear();
    if (name == nullptr) return false;
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return false;
    bool ok = true;
    uint8_t chunk[4096];
    for (;;) {
        size_t got = std::fread(chunk, 1, sizeof(chunk), file);
        if (got == 0) {
            ok = std::ferror(file) == 0;
            break;
        }
        if (data.size() + got > max_size) {
            ok = false;
            break;
        }
        data.insert(data.end(), chunk, chunk + got);
    }
    std::fclose(file);
    if (!ok) data.clear();
    return ok;
}

bool Data_File_Exists(const char* name)
{
    if (name == nullptr) return false;
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

bool Write_Data_File(const char* name, const void* data, size_t size)
{
    if (name == nullptr) return false;
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}
