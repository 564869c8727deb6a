/*
 * Synthesises the sounds the game's tables name, writes them to disk with the hand-made ones and
 * sorts file names into archives. Write_Sound_Files hands the hand-made table to Generated_Sounds,
 * which skips names already taken and returns entries holding a closure rather than samples. The
 * PCM is made and coded entry by entry in the writing loop. Pitches, lengths and vowels derive
 * from a hash of the name, so renaming a table row changes its sound.
 */
#include "tools/datakit/sounds.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "shell/soundfx.h"
#include "shell/speech.h"
#include "shell/theme.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/soundtable.h"

namespace datakit {

namespace {

std::string Upper(std::string text)
{
    // The cast matters: toupper is undefined for the negative values a plain char may hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The base name of a file name and its extension, both in upper case.
void Split_Name(const std::string& file, std::string& base, std::string& extension)
{
    // The last dot splits and stays with the extension: "tune.aud" gives "TUNE" and ".AUD".
    // Without a dot the extension is empty and no archive matches.
    size_t dot = file.rfind('.');
    base = Upper(dot == std::string::npos ? file : file.substr(0, dot));
    extension = dot == std::string::npos ? "" : Upper(file.substr(dot));
}

uint32_t Name_Seed(const std::string& name)
{
    uint32_t seed = 2166136261u;
    // 32-bit FNV-1a, relying on unsigned wrap-around; upper and lower case give different seeds.
    for (char c : name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    return seed;
}

bool Is_Effect(const std::string& base, const std::string& extension)
{
    for (const SoundEffectRow& row : SoundEffects) {
        if (base != row.Name || base == "NONE") continue;
        // A variant row takes any four-character extension beginning with ".V", such as ".V02";
        // other rows take ".AUD" alone. On a mismatch the search goes on to later rows.
        if (row.Variant ? extension.size() == 4 && extension.compare(0, 2, ".V") == 0 : extension == ".AUD") return true;
    }
    return false;
}

bool Is_Speech(const std::string& base, const std::string& extension)
{
    if (extension != ".AUD" || base == "NONE") return false;
    for (const char* name : SpeechNames) {
        if (base == name) return true;
    }
    return false;
}

bool Is_Theme(const std::string& base, const std::string& extension)
{
    for (int theme = 0; theme < THEME_COUNT; ++theme) {
        if (extension == ".AUD" && base == ThemePlayer.Base_Name(theme)) return true;
    }
    return false;
}

// Every file the game's tables name that the hand-made entries do not
// make: four voices for a variant row, a sound by the row's kind for the
// others, a spoken line for each speech and a short theme for each theme.
std::vector<SoundEntry> Generated_Sounds(const std::vector<SoundEntry>& made)
{
    const int r = 22050;
    std::vector<SoundEntry> out;
    // Only the entries' names are folded to upper case, so the name asked for must be in upper
    // case already.
    auto have = [&](const std::string& name) {
        for (const SoundEntry& e : made) {
            if (Upper(e.Name) == name) return true;
        }
        for (const SoundEntry& e : out) {
            if (Upper(e.Name) == name) return true;
        }
        return false;
    };
    auto add = [&](std::string name, SoundFormat format, std::function<std::vector<int16_t>()> make) {
        // The first entry under a name wins: hand-made, then effects, speech and themes, in the
        // order of the loops below.
        if (!have(name)) out.push_back({std::move(name), format, std::move(make)});
    };
    for (int effect = 0; effect < VOC_COUNT; ++effect) {
        const SoundEffectRow& row = SoundEffects[effect];
        std::string base = row.Name;
        if (base == "none") continue;
        uint32_t seed = Name_Seed(base);
        if (row.Variant) {
            for (int voice = 0; voice < 4; ++voice) {
                double pitch = 120.0 + 25.0 * voice + (seed % 13);
                // Each index lies in 0 to 4; seed 100 gives 0, 2 and 1.
                std::vector<int> vowels = {int(seed % 5), int((seed >> 3) % 5), int((seed >> 6) % 5)};
                // The closure copies its values, since it runs after this function has returned.
                add(base + ".V0" + char('0' + voice), Fmt(SoundCoding::IMA, true),
                    [=] { return Voice(pitch, vowels, seed + voice); });
            }
        } else if (row.Priority >= 10) {
            // Voices and signals: a short voiced line.
            double pitch = 110.0 + (seed % 90);
            std::vector<int> vowels = {int(seed % 5), int((seed >> 4) % 5)};
            add(base + ".AUD", Fmt(SoundCoding::IMA, true), [=] { return Voice(pitch, vowels, seed); });
        } else {
            // Weapons and machines: a burst of noise, longer for a lower priority.
            double seconds = 0.15 + 0.05 * (seed % 6);
            // The seed sets both figures: seed 100 gives 0.35 seconds and a decay of 4.
            double decay = 3.0 + (seed % 9);
            add(base + ".AUD", Fmt(SoundCoding::IMA, true),
                [=] { return Synth_Noise(seconds, r, seed, 15000, decay); });
        }
    }
    for (int speech = 0; speech < VOX_COUNT; ++speech) {
        std::string base = SpeechNames[speech];
        if (base == "none") continue;
        uint32_t seed = Name_Seed(base);
        std::vector<int> vowels = {int(seed % 5), int((seed >> 3) % 5), int((seed >> 6) % 5), int((seed >> 9) % 5)};
        add(base + ".AUD", Fmt(SoundCoding::IMA, true), [=] { return Voice(125.0 + (seed % 20), vowels, seed); });
    }
    for (int theme = 0; theme < THEME_COUNT; ++theme) {
        std::string base = ThemePlayer.Base_Name(theme);
        uint32_t seed = Name_Seed(base);
        int root = 43 + int(seed % 12);
        // The second step lies in 3 to 7 and the third in 5 to 8; seed 100 gives root 47 and steps
        // 0, 3, 7, 7.
        std::vector<int> progression = {0, int(3 + seed % 5), int(5 + (seed >> 4) % 4), 7};
        add(base + ".AUD", Fmt(SoundCoding::IMA, true), [=] { return Theme(root, progression, 0.5, 4, seed); });
    }
    return out;
}

}  // namespace

std::string Sound_Archive_For(const std::string& file)
{
    std::string base;
    std::string extension;
    Split_Name(file, base, extension);
    // A name found in two tables goes to the first match, the same precedence as in
    // Generated_Sounds.
    if (Is_Effect(base, extension)) return "SOUNDS.MIX";
    if (Is_Speech(base, extension)) return "SPEECH.MIX";
    if (Is_Theme(base, extension)) return "SCORES.MIX";
    return "";
}

bool Write_Sound_Files(const std::string& directory)
{
    std::vector<SoundEntry> made = Sound_Table();
    std::vector<SoundEntry> generated = Generated_Sounds(made);
    made.insert(made.end(), generated.begin(), generated.end());
    for (const SoundEntry& entry : made) {
        // The first failure ends the run; files written before it stay on disk.
        if (!Write_File(directory + "/" + entry.Name, Make_Sound(entry.Make(), entry.Format))) return false;
    }
    return true;
}

}  // namespace datakit
