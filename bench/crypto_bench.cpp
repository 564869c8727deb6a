// Blowfish against Nettle's, and modular power against GMP's mpz_powm. Each
// benchmark times its reference in the same run (modular power in turns, each
// at its fastest, see timing.h) and reports how many times slower ours is
// ("vs_ref", 1.0 = as fast).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include <gmp.h>
#include <nettle/blowfish.h>

#include "timing.h"
#include "library/blowfish.h"
#include "library/mp.h"

namespace {

constexpr int BUFFER = 64 * 1024;
const unsigned char BenchKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void BM_Blowfish_Encrypt(benchmark::State& state)
{
    std::vector<unsigned char> data(BUFFER, 0x5A);
    BlowfishCipherClass engine;
    engine.Submit_Key(BenchKey, sizeof(BenchKey));
    blowfish_ctx nettle;
    blowfish_set_key(&nettle, sizeof(BenchKey), BenchKey);
    // The same bytes through both: "same" is 1 when the two ciphertexts
    // agree, so the reference does the same work.
    {
        std::vector<unsigned char> theirs(BUFFER), mine(BUFFER);
        for (int i = 0; i < BUFFER; ++i) theirs[size_t(i)] = mine[size_t(i)] = (unsigned char)(i * 7 + 3);
        blowfish_encrypt(&nettle, BUFFER, theirs.data(), theirs.data());
        engine.Encrypt(mine.data(), BUFFER, nullptr);
        state.counters["same"] = theirs == mine ? 1 : 0;
    }
    auto reference_call = [&] {
        blowfish_encrypt(&nettle, BUFFER, data.data(), data.data());
        Keep(data.data());
    };
    auto ours_call = [&] {
        engine.Encrypt(data.data(), BUFFER, nullptr);
        Keep(data.data());
    };
    // Timed in turns: noise on a shared machine falls on both alike.
    const auto [reference, ours] = Fastest_In_Turns(reference_call, ours_call);
    for (auto _ : state) {
        engine.Encrypt(data.data(), BUFFER, nullptr);
        Keep(data.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * BUFFER);
    state.counters["vs_ref"] = ours / reference;
    state.SetLabel("reference: Nettle blowfish_encrypt");
}
BENCHMARK(BM_Blowfish_Encrypt);

struct PowerCase {
    std::vector<std::uint32_t> Base, Exponent, Modulus;
    mpz_t GBase, GExponent, GModulus, GResult;

    PowerCase(int modulus_bits, int exponent_bits)
        : Base(MAX_UNIT_PRECISION, 0), Exponent(MAX_UNIT_PRECISION, 0), Modulus(MAX_UNIT_PRECISION, 0)
    {
        std::mt19937 rng(42);
        for (int i = 0; i < modulus_bits / 32; ++i) Modulus[i] = rng();
        Modulus[modulus_bits / 32 - 1] |= 0x80000000u;
        Modulus[0] |= 1;  // odd, as an RSA modulus
        for (int i = 0; i < modulus_bits / 32 - 1; ++i) Base[i] = rng();
        if (exponent_bits == 17) {
            Exponent[0] = 65537;
        } else {
            for (int i = 0; i < exponent_bits / 32 - 1; ++i) Exponent[i] = rng();
        }
        mpz_inits(GBase, GExponent, GModulus, GResult, nullptr);
        mpz_import(GBase, MAX_UNIT_PRECISION, -1, 4, 0, 0, Base.data());
        mpz_import(GExponent, MAX_UNIT_PRECISION, -1, 4, 0, 0, Exponent.data());
        mpz_import(GModulus, MAX_UNIT_PRECISION, -1, 4, 0, 0, Modulus.data());
    }
    ~PowerCase() { mpz_clears(GBase, GExponent, GModulus, GResult, nullptr); }
};

void BM_Power_Mod(benchmark::State& state)
{
    PowerCase c(int(state.range(0)), int(state.range(1)));
    std::vector<std::uint32_t> result(MAX_UNIT_PRECISION);
    auto ours = [&] {
        XMP_Power_Mod(result.data(), c.Base.data(), c.Exponent.data(), c.Modulus.data(), MAX_UNIT_PRECISION);
        Keep(result.data());
    };
    const auto [reference, own] =
        Fastest_In_Turns([&] { mpz_powm(c.GResult, c.GBase, c.GExponent, c.GModulus); }, ours, 2.0);
    for (auto _ : state) ours();
    // "same": our result is GMP's, word for word.
    std::vector<std::uint32_t> theirs(MAX_UNIT_PRECISION, 0);
    size_t words = 0;
    mpz_export(theirs.data(), &words, -1, 4, 0, 0, c.GResult);
    state.counters["same"] = words <= theirs.size() && theirs == result ? 1 : 0;
    state.counters["vs_ref"] = own / reference;
    state.SetLabel("reference: GMP mpz_powm");
}
// {modulus bits, exponent bits}: the public-key operation with 65537, and
// private-key ones with a full-length exponent at each key size. Numbers are
// held at the game's full precision, as the key classes hold them.
BENCHMARK(BM_Power_Mod)
    ->Args({2048, 17})
    ->Args({512, 512})
    ->Args({1024, 1024})
    ->Args({2048, 2048})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
