// Parsing and looking up the data kit's full "RULES.INI". The references,
// timed in the same run: for parsing, a plain loop that splits the same text
// into lines and name=value pairs without keeping anything; for lookups, a
// plain loop comparing the section and entry names as text. Both are
// strawmen that keep nothing and find nothing fast, not goals:
// "vs_strawman" is how many times slower ours is (1.0 = as fast).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/buffstraw.h"
#include "model/ini.h"
#include "timing.h"
#include "tools/datakit/settings.h"

namespace {

const std::string& Rules_Text()
{
    static const std::string text = datakit::Rules_Ini().Text();
    return text;
}

void Parse(INIClass& ini)
{
    const std::string& text = Rules_Text();
    BufferStrawClass straw(text.data(), static_cast<int>(text.size()));
    ini.Parse(straw);
}

// The reference parse: every line found and split at "=".
size_t Split_Lines()
{
    const std::string& text = Rules_Text();
    size_t pairs = 0;
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        const char* feed = static_cast<const char*>(std::memchr(at, '\n', end - at));
        const char* stop = feed ? feed : end;
        if (std::memchr(at, '=', stop - at) != nullptr) {
            ++pairs;
        }
        at = stop + 1;
    }
    return pairs;
}

void BM_Parse_Rules(benchmark::State& state)
{
    for (auto _ : state) {
        INIClass ini;
        Parse(ini);
        Keep(ini.Section_Count());
    }
    auto own_call = [] {
        INIClass ini;
        Parse(ini);
        Keep(ini.Section_Count());
    };
    auto reference_call = [] { Keep(Split_Lines()); };
    // Timed in turns: noise on a shared machine falls on both alike.
    const auto [own, reference] = Fastest_In_Turns(own_call, reference_call);
    state.counters["vs_strawman"] = own / reference;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Rules_Text().size()));
    state.SetLabel("strawman, not a goal: a plain loop splitting the lines");
}
BENCHMARK(BM_Parse_Rules);

// Every entry of every section, looked up by name.
struct Key {
    std::string Section;
    std::string Entry;
};

std::vector<Key> All_Keys(const std::string& text)
{
    std::vector<Key> keys;
    std::string section;
    const char* at = text.c_str();
    while (*at != '\0') {
        const char* stop = std::strchr(at, '\r');
        if (stop == nullptr) {
            break;
        }
        const char* equals = static_cast<const char*>(std::memchr(at, '=', stop - at));
        if (*at == '[') {
            section.assign(at + 1, stop - 1);
        } else if (equals != nullptr) {
            keys.push_back({section, std::string(at, equals)});
        }
        at = stop + 2;
    }
    return keys;
}

void BM_Lookup_Rules(benchmark::State& state)
{
    INIClass ini;
    Parse(ini);
    std::vector<Key> keys = All_Keys(Rules_Text());
    auto own_pass = [&] {
        int total = 0;
        for (const Key& key : keys) {
            total += ini.Get_Int(key.Section.c_str(), key.Entry.c_str(), 0);
        }
        Keep(total);
    };
    // The reference holds the same names in vectors and compares texts.
    struct Plain {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Entries;
    };
    std::vector<Plain> plain;
    for (const Key& key : keys) {
        if (plain.empty() || plain.back().Name != key.Section) {
            plain.push_back({key.Section, {}});
        }
        plain.back().Entries.emplace_back(key.Entry, "1");
    }
    auto reference_pass = [&] {
        int total = 0;
        for (const Key& key : keys) {
            for (const Plain& section : plain) {
                if (std::strcmp(section.Name.c_str(), key.Section.c_str()) == 0) {
                    for (const auto& entry : section.Entries) {
                        if (std::strcmp(entry.first.c_str(), key.Entry.c_str()) == 0) {
                            total += std::atoi(entry.second.c_str());
                            break;
                        }
                    }
                    break;
                }
            }
        }
        Keep(total);
    };
    for (auto _ : state) {
        own_pass();
    }
    // Timed in turns: noise on a shared machine falls on both alike.
    const auto [own, reference] = Fastest_In_Turns(own_pass, reference_pass);
    state.counters["vs_strawman"] = own / reference;
    state.counters["lookups"] = static_cast<double>(keys.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
    state.SetLabel("strawman, not a goal: a plain loop comparing the names as text");
}
BENCHMARK(BM_Lookup_Rules);

}  // namespace
