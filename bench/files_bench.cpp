// SHA-1 against Nettle's in the same process, and reads through the file classes against plain read() calls on the same
// file with the same piece size. Each benchmark times its reference in the
// same run and reports how many times slower ours is ("vs_ref", 1.0 = as
// fast).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nettle/sha1.h>

#include "timing.h"
#include "library/bufffile.h"
#include "library/diskfile.h"
#include "library/sha.h"

namespace {

constexpr int FILE_BYTES = 32 * 1024 * 1024;

// One data file for the whole run, in the system's temporary directory (and
// so, once written, in the page cache: the reads measure the code, not the
// disk). The name lives for the whole program, so that the clean-up at exit
// still has it.
std::string* Data_File_Name = nullptr;

void Remove_Data_File()
{
    if (Data_File_Name != nullptr) std::filesystem::remove(*Data_File_Name);
}

const std::string& Data_File()
{
    if (Data_File_Name == nullptr) {
        // Never destroyed: the exit handler runs after static objects go.
        Data_File_Name = new std::string(
            (std::filesystem::temp_directory_path() / ("vantrel-bench-" + std::to_string(getpid()))).string());
        std::vector<char> bytes(FILE_BYTES);
        uint32_t seed = 12345;
        for (char& b : bytes) {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<char>(seed >> 24);
        }
        std::ofstream(*Data_File_Name, std::ios::binary).write(bytes.data(), FILE_BYTES);
        std::atexit(Remove_Data_File);
    }
    return *Data_File_Name;
}

std::vector<unsigned char> File_Bytes()
{
    std::vector<unsigned char> bytes(FILE_BYTES);
    std::ifstream(Data_File(), std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), FILE_BYTES);
    return bytes;
}

// SHA-1 over the same bytes in memory as Nettle's sha1 (which picks the
// processor's SHA instructions where it has them, as ours does).
void BM_SHA1_Against_Nettle(benchmark::State& state)
{
    std::vector<unsigned char> data = File_Bytes();
    auto ours = [&] {
        SHA1DigestClass sha;
        sha.Hash(data.data(), FILE_BYTES);
        unsigned char digest[20];
        sha.Result(digest);
        Keep(digest);
    };
    auto nettle = [&] {
        sha1_ctx context;
        sha1_init(&context);
        sha1_update(&context, FILE_BYTES, data.data());
        uint8_t digest[SHA1_DIGEST_SIZE];
        sha1_digest(&context, SHA1_DIGEST_SIZE, digest);
        Keep(digest);
    };
    auto reference_call = nettle;
    auto own_call = ours;
    // Timed in turns: noise on a shared machine falls on both alike.
    const auto [reference, own] = Fastest_In_Turns(reference_call, own_call);
    for (auto _ : state) ours();
    state.SetBytesProcessed(int64_t(state.iterations()) * FILE_BYTES);
    state.counters["vs_ref"] = own / reference;
    state.counters["speed_vs_ref"] = reference / own;
    state.SetLabel(SHA1_Hardware_Available() ? "reference: Nettle sha1 in memory; ours with the SHA instructions"
                                             : "reference: Nettle sha1 in memory; ours portable");
}
BENCHMARK(BM_SHA1_Against_Nettle)->Unit(benchmark::kMillisecond);

// Reads the whole file in pieces of the given size with a plain read().
int64_t Plain_Read(int piece)
{
    int fd = ::open(Data_File().c_str(), O_RDONLY);
    std::vector<char> buffer(static_cast<size_t>(piece));
    int64_t total = 0;
    ssize_t n;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) total += n;
    ::close(fd);
    return total;
}

// The same through the file classes: 0 no cache, -1 a whole-file cache,
// else a sliding window of that size.
int64_t Class_Read(int piece, int cache)
{
    BufferedFileClass file(Data_File().c_str());
    if (cache != 0) file.Cache(cache < 0 ? 0 : cache, nullptr);
    file.Open(READ);
    std::vector<char> buffer(static_cast<size_t>(piece));
    int64_t total = 0;
    int n;
    while ((n = file.Read(buffer.data(), piece)) > 0) total += n;
    file.Close();
    return total;
}

void BM_File_Read(benchmark::State& state)
{
    int piece = static_cast<int>(state.range(0));
    int cache = static_cast<int>(state.range(1));
    Data_File();
    auto reference_call = [&] { Keep(Plain_Read(piece)); };
    auto own_call = [&] { Keep(Class_Read(piece, cache)); };
    // Timed in turns: noise on a shared machine falls on both alike.
    const auto [reference, own] = Fastest_In_Turns(reference_call, own_call);
    for (auto _ : state) Keep(Class_Read(piece, cache));
    state.SetBytesProcessed(int64_t(state.iterations()) * FILE_BYTES);
    state.counters["vs_ref"] = own / reference;
    state.SetLabel(cache == 0 ? "disk file; reference: read()" :
                   cache < 0  ? "whole-file cache (load included); reference: read()" :
                                "sliding cache; reference: read()");
}
// {piece size, cache: 0 none, -1 whole file, else the window size}
BENCHMARK(BM_File_Read)
    ->Args({64, 0})
    ->Args({64, 200000})
    ->Args({4096, 0})
    ->Args({4096, 200000})
    ->Args({65536, -1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
