/*
 * Synthesizes the data kit's sounds from arithmetic alone and packs them into sound files.
 * Sound_Table pairs a file name with a format and a generator; the generators build 16-bit samples
 * with the Synth functions, Voice or Theme, the last two by mixing in doubles and scaling once at
 * the end. Make_Sound takes such samples and a format, converts them to the bytes the format
 * holds, cuts these into blocks, codes each block and puts a header in front. Randomness comes
 * from seeded Noise objects, so the same table gives the same samples on each run.
 */
#include "tools/datakit/sounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "library/sounddec.h"
#include "tools/datakit/soundtable.h"

namespace datakit {

namespace {

constexpr double TwoPi = 6.283185307179586;

// Low byte first, whatever the byte order of the machine. Bits above the low 16 are dropped, so
// callers split wider values themselves.
void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// The clamp comes before the cast because a double outside the 16-bit range would not convert to a
// meaningful sample: 40000 becomes 32767, not a wrapped negative value.
int16_t Clip16(double value)
{
    return static_cast<int16_t>(std::lround(std::clamp(value, -32768.0, 32767.0)));
}

// Keeps the high byte and moves silence from 0 to 128: -32768 gives 0, 0 gives 128 and 32767 gives
// 255.
uint8_t To_Unsigned8(int16_t sample)
{
    return static_cast<uint8_t>((sample >> 8) + 128);
}

// The 4-bit code nearest the target from the current reconstruction.
int Nearest_Delta4(int current, int target)
{
    // This table must stay the same as the one in Apply_Delta4, since the encoder picks a code
    // here and follows its effect there. The steps skip -7 and 7, so not every small change can be
    // met exactly.
    static const int Delta4[16] = {-9, -8, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 8};
    int best = 8;
    int best_error = 1 << 30;
    for (int code = 0; code < 16; ++code) {
        int value = std::clamp(current + Delta4[code], 0, 255);
        int error = std::abs(value - target);
        // The strict comparison keeps the lower code on a tie. From 128 towards 135, code 14 (+6)
        // and code 15 (+8) both miss by 1, and code 14 wins.
        if (error < best_error) {
            best_error = error;
            best = code;
        }
    }
    return best;
}

// Gives the value a 4-bit code leads to, held within 0..255. The encoder carries on from this
// result and not from the source sample, so that it stays in step with what the codes reproduce.
int Apply_Delta4(int current, int code)
{
    static const int Delta4[16] = {-9, -8, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 8};
    return std::clamp(current + Delta4[code], 0, 255);
}

// A simple deterministic noise source (no dependence on the C library's).
struct Noise {
    // Holds the seed at first, then the last value drawn. Each draw depends on it, so one draw
    // more or less changes everything that follows.
    uint32_t State;
    double Next()
    {
        State = State * 1664525u + 1013904223u;
        // Uses the top 24 bits, because the low bits of such a generator repeat after short
        // periods. The division maps 0..2^24-1 to 0 up to just under 2, so the result is at least
        // -1 and always below 1.
        return static_cast<double>(State >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

// Mixes src into dst from sample `at` on, growing dst as needed.
void Mix_Into(std::vector<double>& dst, const std::vector<double>& src, size_t at)
{
    // Only ever grows the buffer, filling with silence, so parts may be mixed in any order and may
    // overlap; overlapping samples add up.
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i];
}

// One note: a few harmonics under an attack-decay-release envelope.
std::vector<double> Note(double hz, double seconds, int rate, double amplitude, int harmonics, double decay)
{
    size_t n = static_cast<size_t>(seconds * rate);
    std::vector<double> out(n);
    // Ten milliseconds of rise and fifty of fall, in samples, keep the note from clicking at its
    // ends. At a rate of 22050 that is 220.5 and 1102.5 samples.
    double attack = 0.01 * rate;
    double release = 0.05 * rate;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double env = std::min(1.0, i / attack) * std::exp(-decay * t);
        if (i + release > n) env *= (n - i) / release;
        double v = 0.0;
        // Harmonic h sounds at 1/h² of the fundamental's strength: 1, 1/4, 1/9. Their sum can
        // exceed 1, so the peak may pass the amplitude; To_Pcm deals with that after mixing.
        for (int h = 1; h <= harmonics; ++h) v += std::sin(TwoPi * hz * h * t) / (h * h);
        out[i] = amplitude * env * v;
    }
    return out;
}

// Equal temperament around note 69 at 440 Hz; twelve steps double or halve it, so note 57 gives
// 220 Hz.
double Midi_Hz(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Scales the whole mix by one factor so that its loudest sample is at most 30000. A peak of 60000
// halves every sample, which keeps the balance of the parts where clipping would distort them.
// Quieter mixes pass at their own level and are not raised.
std::vector<int16_t> To_Pcm(const std::vector<double>& mix)
{
    double peak = 1.0;
    for (double v : mix) peak = std::max(peak, std::fabs(v));
    double scale = peak > 30000.0 ? 30000.0 / peak : 1.0;
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) out[i] = Clip16(mix[i] * scale);
    return out;
}

}  // namespace

// A short theme: a chord progression with bass, a melody drawn from the
// chords and a noise tick on the beats.
std::vector<int16_t> Theme(int root, const std::vector<int>& progression, double beat, int bars, uint32_t seed)
{
    const int rate = 22050;
    std::vector<double> mix;
    // One source serves both the melody and the ticks, in the order of the loops below. Adding or
    // moving a draw changes the rest of the tune.
    Noise noise{seed};
    // A bar is four beats: at 0.5 seconds a beat, 44100 samples.
    size_t bar_samples = static_cast<size_t>(beat * 4 * rate);
    for (int bar = 0; bar < bars; ++bar) {
        // The progression repeats when there are more bars than degrees: eight bars play a
        // four-chord progression twice. It must hold at least one degree, as its size is the
        // divisor.
        int degree = progression[bar % progression.size()];
        int base = root + degree;
        size_t at = bar * bar_samples;
        for (int interval : {0, 4, 7}) {
            // Chords on degrees 2, 4 and 9 take a minor third, as they do in a major key; the
            // others stay major. With root 48 and degree 9 the base is 57 and the chord 57, 60,
            // 64.
            int third = (degree == 2 || degree == 9 || degree == 4) && interval == 4 ? 3 : interval;
            Mix_Into(mix, Note(Midi_Hz(base + third), beat * 4, rate, 2500.0, 3, 0.4), at);
        }
        // The bass plays the chord's root an octave below, for the whole bar and at twice the
        // amplitude of a chord note.
        Mix_Into(mix, Note(Midi_Hz(base - 12), beat * 4, rate, 5000.0, 2, 0.8), at);
        for (int step = 0; step < 8; ++step) {
            static const int Steps[5] = {0, 4, 7, 12, 7};
            // Next() + 1 lies in 0 up to just under 2, so the product stays below 5 and picks one
            // of the five steps. The 7 stands twice in the table and so comes up about twice as
            // often as any other step.
            int pick = static_cast<int>((noise.Next() + 1.0) * 2.5) % 5;
            // Steps 2 and 5 are rests, leaving six notes in a bar. The skip comes after the draw,
            // so a rest uses up a random number too.
            if (step % 3 == 2) continue;
            Mix_Into(mix, Note(Midi_Hz(base + 12 + Steps[pick]), beat / 2, rate, 3000.0, 4, 3.0),
                     at + step * static_cast<size_t>(beat / 2 * rate));
        }
        for (int tick = 0; tick < 4; ++tick) {
            std::vector<double> hit(static_cast<size_t>(0.03 * rate));
            // A burst of 30 milliseconds fading in a straight line from full strength towards
            // silence.
            for (size_t i = 0; i < hit.size(); ++i) hit[i] = 1500.0 * noise.Next() * (1.0 - double(i) / hit.size());
            Mix_Into(mix, hit, at + tick * static_cast<size_t>(beat * rate));
        }
    }
    return To_Pcm(mix);
}

// A speech-like line: voiced syllables (a buzz under two vowel formants).
std::vector<int16_t> Voice(double pitch, const std::vector<int>& vowels, uint32_t seed)
{
    const int rate = 22050;
    // The two resonance frequencies, in Hz, of each of the five vowels that the callers' numbers
    // 0..4 choose.
    static const double Formants[5][2] = {{730, 1090}, {530, 1840}, {270, 2290}, {570, 840}, {300, 870}};
    std::vector<double> mix;
    Noise noise{seed};
    size_t at = static_cast<size_t>(0.05 * rate);
    for (int vowel : vowels) {
        // The draw makes a syllable last between 0.18 and 0.34 seconds, so the line does not sound
        // evenly clocked.
        double seconds = 0.18 + 0.08 * (noise.Next() + 1.0);
        size_t n = static_cast<size_t>(seconds * rate);
        std::vector<double> syl(n);
        const double* f = Formants[vowel % 5];
        for (size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / rate;
            // The pitch wavers by up to 5 percent either way, three times a second.
            double f0 = pitch * (1.0 + 0.05 * std::sin(TwoPi * 3.0 * t));
            double v = 0.0;
            // Adds up the harmonics of the pitch below 3500 Hz, about 27 of them for a pitch of
            // 126. The pitch must be above zero, or the frequency would never reach the limit that
            // ends the loop.
            for (int h = 1; h * f0 < 3500.0; ++h) {
                double hz = h * f0;
                // Each harmonic is louder the nearer it lies to a formant. The first gives 1 at
                // its centre and half of that 120 Hz away; the second gives 0.5 at its centre and
                // half of that 180 Hz away.
                double gain = 1.0 / (1.0 + std::pow((hz - f[0]) / 120.0, 2)) +
                              0.5 / (1.0 + std::pow((hz - f[1]) / 180.0, 2));
                v += gain * std::sin(TwoPi * hz * t);
            }
            // Half a sine wave over the syllable: it rises from silence and falls back to it, so
            // the syllables join without clicks. The breath noise follows the same curve.
            double env = std::sin(3.14159265 * static_cast<double>(i) / n);
            syl[i] = 6000.0 * env * v + 300.0 * noise.Next() * env;
        }
        Mix_Into(mix, syl, at);
        // Leaves 30 milliseconds of silence before the next syllable.
        at += n + static_cast<size_t>(0.03 * rate);
    }
    // Extends the line with trailing silence. Without vowels the result is just the lead-in and
    // this tail, a tenth of a second of silence.
    mix.resize(at + static_cast<size_t>(0.05 * rate), 0.0);
    return To_Pcm(mix);
}

// Takes the first part by value and appends to that copy, so the caller's samples stay as they
// are. No gap is put between the parts.
std::vector<int16_t> Concat(std::vector<int16_t> a, const std::vector<int16_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Interleaves the channels, left first. The shorter one is filled up with silence, so the result
// always has whole frames.
std::vector<int16_t> To_Stereo(const std::vector<int16_t>& left, const std::vector<int16_t>& right)
{
    size_t n = std::max(left.size(), right.size());
    std::vector<int16_t> out(2 * n, 0);
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = i < left.size() ? left[i] : 0;
        out[2 * i + 1] = i < right.size() ? right[i] : 0;
    }
    return out;
}

// BlockBytes counts uncompressed bytes for each block: 1024 for the delta coding, 2048 otherwise.
// Make_Sound may round it down to fit the frame size, and does not use it for raw sounds.
SoundFormat Fmt(SoundCoding coding, bool sixteen, uint16_t rate, bool stereo)
{
    SoundFormat f;
    f.Coding = coding;
    f.Sixteen = sixteen;
    f.Rate = rate;
    f.Stereo = stereo;
    f.BlockBytes = coding == SoundCoding::Delta ? 1024 : 2048;
    return f;
}

// Builds the list without making any sound: each entry's samples come into being when its function
// is called. The rate in the format has to match the rate the generator works at, or the sound
// plays at the wrong speed and pitch; Theme and Voice work at 22050.
std::vector<SoundEntry> Sound_Table()
{
    // The lambdas can use this without a capture because it is a constant whose value alone is
    // needed.
    const int r = 22050;
    // The inner lambda copies the frequency and the length, as it is called long after beep's own
    // parameters are gone.
    auto beep = [](double hz, double seconds) { return [=] { return Synth_Chord({hz}, seconds, r, 12000); }; };
    return {
        // Interface effects: the options slider, menus, the map and score screens.
        {"KVBEEP1.AUD", Fmt(SoundCoding::Delta, false), [] { return Synth_Sweep(880, 990, 0.08, r, 14000); }},
        {"KVMENU1.AUD", Fmt(SoundCoding::IMA, true),
         [] { return Concat(Synth_Chord({660}, 0.06, r, 12000), Synth_Chord({990}, 0.09, r, 12000)); }},
        {"BEEPSLCT.AUD", Fmt(SoundCoding::Raw, false), beep(1200, 0.05)},
        {"BLEEP5.AUD", Fmt(SoundCoding::Delta, false), beep(700, 0.07)},
        {"BLEEP6.AUD", Fmt(SoundCoding::Delta, false), beep(760, 0.07)},
        {"BLEEP9.AUD", Fmt(SoundCoding::Delta, false), beep(820, 0.07)},
        {"BLEEP11.AUD", Fmt(SoundCoding::Delta, false), beep(940, 0.09)},
        {"BLEEP12.AUD", Fmt(SoundCoding::Delta, false), beep(1000, 0.09)},
        {"BLEEP13.AUD", Fmt(SoundCoding::Delta, false), beep(1060, 0.09)},
        {"BLEEP17.AUD", Fmt(SoundCoding::Delta, false), beep(1320, 0.12)},
        {"TONEY4.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Chord({440, 660}, 0.15, r, 9000); }},
        {"TONEY7.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Chord({523, 784}, 0.2, r, 9000); }},
        {"TONEY10.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Chord({587, 880}, 0.15, r, 9000); }},
        {"MAPWIPE2.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.4, r, 7, 9000, 4.0); }},
        {"MAPWIPE5.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Sweep(200, 1400, 0.5, r, 9000); }},
        {"CLOCK1.AUD", Fmt(SoundCoding::Delta, false, 11025),
         [] { return Synth_Noise(0.03, 11025, 3, 12000, 60.0); }},
        {"KEYSTROK.AUD", Fmt(SoundCoding::Delta, false), [] { return Synth_Noise(0.04, r, 5, 10000, 50.0); }},
        {"COUNTRY4.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Sweep(300, 600, 0.6, r, 10000); }},
        {"BEEPY6.AUD", Fmt(SoundCoding::IMA, true), beep(1500, 0.1)},
        {"SFX4.AUD", Fmt(SoundCoding::IMA, true, 22050, true),
         [] { return To_Stereo(Synth_Sweep(400, 800, 0.5, r, 9000), Synth_Sweep(800, 400, 0.5, r, 9000)); }},
        // Game effects heard early: the earthquake and the scolding.
        {"KABOOM15.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(1.0, r, 11, 20000, 3.0); }},
        {"SCOLDY1.AUD", Fmt(SoundCoding::IMA, true), [] { return Voice(210, {1, 3}, 13); }},
        // The animations' sounds, the weapons' reports and the sub surfacing:
        // bursts of noise, lower and longer for the bigger bangs.
        {"KABOOM12.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.3, r, 101, 16000, 2.0); }},
        {"KABOOM22.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.5, r, 102, 16000, 2.5); }},
        {"KABOOM25.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.6, r, 103, 16000, 2.5); }},
        {"KABOOM30.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.8, r, 104, 16000, 3.0); }},
        {"FIREBL3.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.5, r, 105, 16000, 2.0); }},
        {"FIRETRT1.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.4, r, 106, 16000, 3.0); }},
        {"GUN5.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.1, r, 107, 16000, 20.0); }},
        {"GUN11.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.15, r, 108, 16000, 15.0); }},
        {"GUN13.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.15, r, 109, 16000, 15.0); }},
        {"GUN27.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.1, r, 110, 16000, 20.0); }},
        {"MGUNINF1.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.2, r, 111, 16000, 12.0); }},
        {"SILENCER.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.08, r, 112, 16000, 30.0); }},
        {"MISSILE1.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.5, r, 113, 16000, 3.0); }},
        {"MISSILE6.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.4, r, 114, 16000, 3.0); }},
        {"MISSILE7.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.4, r, 115, 16000, 3.5); }},
        {"GRENADE1.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.3, r, 116, 16000, 6.0); }},
        {"CANNON1.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.35, r, 117, 16000, 6.0); }},
        {"CANNON2.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.4, r, 118, 16000, 5.0); }},
        {"TURRET1.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.35, r, 119, 16000, 6.0); }},
        {"TANK5.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.5, r, 120, 16000, 4.0); }},
        {"TANK6.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.6, r, 121, 16000, 3.5); }},
        {"PILLBOX1.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.2, r, 122, 16000, 12.0); }},
        {"TORPEDO1.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.5, r, 123, 16000, 3.0); }},
        {"H2OBOMB2.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.6, r, 124, 16000, 3.0); }},
        {"CHUTE1.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.5, r, 125, 16000, 2.0); }},
        {"DOGW5.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.2, r, 126, 16000, 10.0); }},
        {"HEAL2.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.3, r, 127, 16000, 4.0); }},
        {"TESLA1.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Sweep(1800, 300, 0.4, r, 12000); }},
        {"SUBSHOW1.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Sweep(120, 480, 0.7, r, 12000); }},
        {"SATTACT2.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Sweep(2400, 600, 0.6, r, 12000); }},
        // The radar rising and closing, and the hiss of a jammed one.
        {"RADARON2.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Sweep(300, 1500, 0.8, r, 11000); }},
        {"RADARDN1.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Sweep(1500, 250, 0.8, r, 11000); }},
        {"MRJ7.AUD", Fmt(SoundCoding::IMA, true), [] { return Synth_Noise(0.7, r, 128, 12000, 1.5); }},
        // The vehicles' answers when picked and ordered, and the till of a sale.
        {"CASHTURN.AUD", Fmt(SoundCoding::IMA, true),
         [] { return Concat(Synth_Chord({1320, 1660}, 0.06, r, 10000), Synth_Chord({1760, 2220}, 0.12, r, 10000)); }},
        // Speech.
        {"UNITLST1.AUD", Fmt(SoundCoding::IMA, true), [] { return Voice(126, {4, 2, 3, 1}, 29); }},
        {"NAVYLST1.AUD", Fmt(SoundCoding::IMA, true), [] { return Voice(124, {0, 1, 3, 1}, 30); }},
        {"UNITSLD1.AUD", Fmt(SoundCoding::IMA, true), [] { return Voice(129, {4, 2, 3, 1}, 32); }},
        {"MISNWON1.AUD", Fmt(SoundCoding::IMA, true), [] { return Voice(130, {2, 3, 0, 1}, 21); }},
        {"MISNLST1.AUD", Fmt(SoundCoding::IMA, true), [] { return Voice(125, {2, 3, 4, 0}, 22); }},
        {"BCT1.AUD", Fmt(SoundCoding::IMA, true), [] { return Voice(135, {1, 0, 2}, 23); }},
        {"REINFOR1.AUD", Fmt(SoundCoding::IMA, true), [] { return Voice(128, {1, 2, 4, 1}, 24); }},
        {"UNITRDY1.AUD", Fmt(SoundCoding::IMA, true), [] { return Voice(132, {4, 2, 1, 2}, 25); }},
        {"CONSCMP1.AUD", Fmt(SoundCoding::IMA, true), [] { return Voice(127, {3, 1, 2, 3, 1}, 26); }},
        {"SAVE1.AUD", Fmt(SoundCoding::IMA, true), [] { return Voice(140, {1, 0}, 27); }},
        {"LOAD1.AUD", Fmt(SoundCoding::IMA, true), [] { return Voice(138, {3, 1}, 28); }},
        {"BRIEFING.AUD", Fmt(SoundCoding::IMA, true), [] { return Theme(57, {0, 5}, 0.5, 2, 31); }},
        // Music: the title theme, the first themes of a game, map and score.
        {"INTRO.AUD", Fmt(SoundCoding::IMA, true), [] { return Theme(50, {0, 5, 7, 5}, 0.5, 8, 41); }},
        {"BIGF226M.AUD", Fmt(SoundCoding::IMA, true), [] { return Theme(45, {0, 8, 3, 10}, 0.45, 8, 42); }},
        {"CRUS226M.AUD", Fmt(SoundCoding::IMA, true), [] { return Theme(43, {0, 3, 5, 3}, 0.4, 8, 43); }},
        {"MAP.AUD", Fmt(SoundCoding::IMA, true), [] { return Theme(48, {0, 7, 9, 5}, 0.6, 4, 44); }},
        {"SCORE.AUD", Fmt(SoundCoding::IMA, true), [] { return Theme(52, {0, 5, 0, 7}, 0.5, 4, 45); }},
    };
}


// Codes one block of interleaved 16-bit samples. The state comes by reference, so that what the
// coder keeps in it runs on from block to block. Source and Destination point into buffers of this
// call and are set anew each time; they mean nothing once it returns.
std::vector<uint8_t> IMA_Payload(IMAState& state, const int16_t* pcm, size_t frames, int channels)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(frames * size_t(channels) * 2);
    for (size_t i = 0; i < frames * size_t(channels); ++i) Put16(bytes, static_cast<uint16_t>(pcm[i]));
    state.BitsPerSample = 16;
    state.Channels = static_cast<int16_t>(channels);
    state.Source = bytes.data();
    // The buffer is first given the size computed for this input, then cut to the number of bytes
    // the encoder reports.
    std::vector<uint8_t> out(size_t(IMA_Code_Size(state, int32_t(bytes.size()))));
    state.Destination = out.data();
    out.resize(size_t(Encode_IMA_ADPCM(state, int32_t(bytes.size()), int32_t(out.size()))));
    return out;
}

// Codes 8-bit samples as a chain of commands, whose top bits name the kind and whose low bits hold
// a count or a step. Each round tries a run, 2-bit steps, 4-bit pairs, one 5-bit step and raw
// bytes, in that order, and uses up at least one sample, so the loop ends.
std::vector<uint8_t> Encode_Delta_ADPCM(const uint8_t* pcm, size_t count)
{
    std::vector<uint8_t> out;
    // The value the coded bytes have reached so far. It starts at the 8-bit midpoint on every
    // call, so each block stands on its own.
    int current = 0x80;
    size_t i = 0;
    while (i < count) {
        // A run of the current value.
        size_t run = 0;
        while (i + run < count && run < 64 && pcm[i + run] == current) ++run;
        // Shorter runs are left to the forms below. The command keeps the length less one in six
        // bits, hence the limit of 64: a run of 5 gives 0xC4.
        if (run >= 2) {
            out.push_back(static_cast<uint8_t>(0xC0 | (run - 1)));
            i += run;
            continue;
        }
        // Exact small steps: four 2-bit deltas a byte.
        size_t exact = 0;
        // Counts how many samples follow each other in steps of -2 to 1. The limit of 256 is 64
        // bytes of four steps, the most that six bits can count.
        for (int value = current; i + exact < count && exact < 256; ++exact) {
            int d = pcm[i + exact] - value;
            if (d < -2 || d > 1) break;
            value = pcm[i + exact];
        }
        if (exact >= 8) {
            // Only whole groups of four are coded; up to three samples left over go to the next
            // round.
            size_t bytes = exact / 4;
            out.push_back(static_cast<uint8_t>(bytes - 1));
            for (size_t b = 0; b < bytes; ++b) {
                int code = 0;
                for (int k = 0; k < 4; ++k) {
                    int value = pcm[i + 4 * b + k];
                    // Adding 2 turns steps -2..1 into codes 0..3, the first sample in the lowest
                    // bits. Steps -2, 0, 1, -1 become codes 0, 2, 3, 1 and the byte 0x78.
                    code |= (value - current + 2) << (2 * k);
                    current = value;
                }
                out.push_back(static_cast<uint8_t>(code));
            }
            i += 4 * bytes;
            continue;
        }
        // Moderate steps: pairs of 4-bit deltas while they stay close.
        std::vector<uint8_t> pairs;
        // Follows the reproduced value and not the source, so small misses do not add up along the
        // chain.
        int value = current;
        size_t j = i;
        while (j + 1 < count && pairs.size() < 64) {
            int a = Nearest_Delta4(value, pcm[j]);
            int va = Apply_Delta4(value, a);
            int b = Nearest_Delta4(va, pcm[j + 1]);
            int vb = Apply_Delta4(va, b);
            // This form may lose a little: both samples of a pair must come within 2 of the
            // source, or the pairs end before them.
            if (std::abs(va - pcm[j]) > 2 || std::abs(vb - pcm[j + 1]) > 2) break;
            // The earlier sample goes into the low four bits.
            pairs.push_back(static_cast<uint8_t>(a | (b << 4)));
            value = vb;
            j += 2;
        }
        if (!pairs.empty()) {
            out.push_back(static_cast<uint8_t>(0x40 | (pairs.size() - 1)));
            out.insert(out.end(), pairs.begin(), pairs.end());
            current = value;
            i = j;
            continue;
        }
        // One exact 5-bit delta.
        int d = pcm[i] - current;
        // The step is kept in five bits as two's complement: -3 becomes 0x1D and the command 0xBD.
        if (d >= -16 && d <= 15) {
            out.push_back(static_cast<uint8_t>(0xA0 | (d & 0x1F)));
            current = pcm[i];
            ++i;
            continue;
        }
        // Raw bytes while the signal jumps.
        size_t raw = 1;
        while (i + raw < count && raw < 32 && std::abs(pcm[i + raw] - pcm[i + raw - 1]) > 15) ++raw;
        // At most 32 bytes are taken, so the count less one fits in five bits and leaves bit 0x20
        // clear. That bit tells this command from the 5-bit step above, which sets it.
        out.push_back(static_cast<uint8_t>(0x80 | (raw - 1)));
        out.insert(out.end(), pcm + i, pcm + i + raw);
        current = pcm[i + raw - 1];
        i += raw;
    }
    return out;
}

// Writes the eight bytes before a block: its stored size, its size once expanded and the block id,
// low word first. Both sizes have 16 bits, so a block has to stay below 65536 bytes.
void Append_Sound_Block(std::vector<uint8_t>& out, const std::vector<uint8_t>& payload, uint16_t pcm_bytes)
{
    Put16(out, static_cast<uint32_t>(payload.size()));
    Put16(out, pcm_bytes);
    Put16(out, SoundBlockId & 0xFFFF);
    Put16(out, SoundBlockId >> 16);
    out.insert(out.end(), payload.begin(), payload.end());
}

// The header records two sizes: the bytes that follow it, block headers included, and the bytes
// after expansion. For a raw sound they are equal.
std::vector<uint8_t> Make_Sound_File(uint16_t rate, uint8_t flags, uint8_t compression,
                                     const std::vector<uint8_t>& data, uint32_t uncompressed_size)
{
    std::vector<uint8_t> out(SAMPLE_HEADER_SIZE);
    SampleHeader header{rate, static_cast<uint32_t>(data.size()), uncompressed_size, flags, compression};
    Write_Sample_Header(out.data(), header);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> Make_Sound(const std::vector<int16_t>& pcm, const SoundFormat& format)
{
    // Delta ADPCM expands to 8-bit samples only.
    bool sixteen = format.Sixteen && format.Coding != SoundCoding::Delta;
    int channels = format.Stereo ? 2 : 1;
    int width = sixteen ? 2 : 1;
    int frame = channels * width;
    // Whole frames only: an odd last sample of a stereo sound is dropped.
    size_t frames = pcm.size() / channels;
    uint8_t flags = static_cast<uint8_t>((format.Stereo ? SAMPLE_STEREO : 0) | (sixteen ? SAMPLE_16BIT : 0));

    // The PCM bytes as the player will hold them.
    std::vector<uint8_t> bytes;
    bytes.reserve(frames * frame);
    for (size_t i = 0; i < frames * channels; ++i) {
        if (sixteen) {
            Put16(bytes, static_cast<uint16_t>(pcm[i]));
        } else {
            bytes.push_back(To_Unsigned8(pcm[i]));
        }
    }
    uint32_t total = static_cast<uint32_t>(bytes.size());
    // Raw sounds are one stretch of samples with compression 0 and no block headers.
    if (format.Coding == SoundCoding::Raw) return Make_Sound_File(format.Rate, flags, 0, bytes, total);

    // Rounds down to an even number of frames, so a block never splits a frame. The lower bound of
    // one frame keeps the step of the loop below from being zero.
    int block = std::max(frame, format.BlockBytes - format.BlockBytes % (2 * frame));
    std::vector<uint8_t> data;
    IMAState coder{};
    Init_IMA_State(coder);
    for (size_t at = 0; at < bytes.size(); at += block) {
        size_t n = std::min<size_t>(block, bytes.size() - at);
        std::vector<uint8_t> payload;
        // Kept so that a block stored uncoded leaves no trace in the coder: the next block then
        // continues from the last one that was really coded.
        IMAState saved = coder;
        if (format.Coding == SoundCoding::Delta) {
            payload = Encode_Delta_ADPCM(bytes.data() + at, n);
        } else {
            // The coder works on the 16-bit source; 8-bit output is its high byte.
            payload = IMA_Payload(coder, pcm.data() + (at / frame) * channels, n / frame, channels);
        }
        // A coded block is always smaller than its samples, so equal sizes in a block header occur
        // only for a stored block.
        if (payload.size() >= n || payload.size() > static_cast<size_t>(SOUND_SCRATCH_SIZE)) {
            // Not worth coding (or too large for the player's scratch): stored.
            coder = saved;
            payload.assign(bytes.begin() + at, bytes.begin() + at + n);
        }
        Append_Sound_Block(data, payload, static_cast<uint16_t>(n));
    }
    uint8_t compression = format.Coding == SoundCoding::Delta ? SOUND_DELTA_ADPCM : SOUND_IMA_ADPCM;
    return Make_Sound_File(format.Rate, flags, compression, data, total);
}

std::vector<int16_t> Synth_Sweep(double from_hz, double to_hz, double seconds, int rate, double amplitude)
{
    size_t n = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> out(n);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        // Summing the phase keeps the wave unbroken while the pitch moves. Multiplying the current
        // frequency by the time instead would overshoot: a sweep from 880 to 990 Hz would end near
        // 1100.
        phase += TwoPi * (from_hz + (to_hz - from_hz) * t) / rate;
        // Five milliseconds of rise and ten of fall; the smallest of the three wins, so a very
        // short sound never reaches full strength.
        double env = std::min({1.0, i / (0.005 * rate), (n - i) / (0.01 * rate)});
        out[i] = Clip16(amplitude * env * std::sin(phase));
    }
    return out;
}

std::vector<int16_t> Synth_Noise(double seconds, int rate, uint32_t seed, double amplitude, double decay)
{
    size_t n = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> out(n);
    Noise noise{seed};
    double low = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        // A running average that takes 30 percent of each new draw, which dulls the hiss into a
        // lower rumble.
        low = 0.7 * low + 0.3 * noise.Next();
        // The doubling makes up for the level the averaging takes away. An amplitude of 20000
        // could reach almost 40000, which Clip16 cuts off. There is no fade at the end, so length
        // and decay together set how quiet it gets: one second at decay 3 ends at about 5 percent.
        out[i] = Clip16(amplitude * std::exp(-decay * t) * low * 2.0);
    }
    return out;
}

std::vector<int16_t> Synth_Chord(const std::vector<double>& hz, double seconds, int rate, double amplitude)
{
    size_t n = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double v = 0.0;
        for (double f : hz) v += std::sin(TwoPi * f * t);
        double env = std::min({1.0, i / (0.005 * rate), (n - i) / (0.02 * rate)});
        // Dividing by the number of tones keeps a chord within the amplitude, however many sound
        // at once. The list must hold at least one frequency.
        out[i] = Clip16(amplitude * env * v / static_cast<double>(hz.size()));
    }
    return out;
}

}  // namespace datakit
