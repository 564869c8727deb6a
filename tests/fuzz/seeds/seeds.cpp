// Writes the seed corpus of every fuzz target, made by the data kit's
// writers (and, for the streams and codes the data kit has no writer of, by
// the library's own coding side): fuzz_seeds DIR writes DIR/<target>/<seed>.
// A seed carries the parameter bytes its target takes before the data.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "library/base64.h"
#include "library/blwstraw.h"
#include "library/buffstraw.h"
#include "library/lcw.h"
#include "library/lcwstraw.h"
#include "library/lzostraw.h"
#include "library/memfile.h"
#include "library/mp.h"
#include "library/pk.h"
#include "library/pkstraw.h"
#include "library/pubkey.h"
#include "library/rndstraw.h"
#include "library/sounddec.h"
#include "library/texttable.h"
#include "model/ini.h"
#include "model/qvini.h"
#include "model/target.h"
#include "net/session.h"
#include "shell/choose.h"
#include "net/connect.h"
#include "platform/chatlink.h"
#include "net/tagpacket.h"
#include "shell/event.h"
#include "shell/queuepacket.h"
#include "shell/record.h"
#include "shell/scenario.h"
#include "tools/datakit/archkey.h"
#include "tools/datakit/cpswriter.h"
#include "tools/datakit/deltawriter.h"
#include "tools/datakit/fontwriter.h"
#include "net/nullmgr.h"
#include "net/serialsetup.h"
#include "tools/datakit/iniwriter.h"
#include "tools/datakit/mixwriter.h"
#include "tools/datakit/moviewriter.h"
#include "tools/datakit/scenarios.h"
#include "tools/datakit/settings.h"
#include "tools/datakit/shapewriter.h"
#include "tools/datakit/skirmish.h"
#include "tools/datakit/sounds.h"

namespace {

using Bytes = std::vector<uint8_t>;
using datakit::Picture;

// Collects seeds in memory by target name and writes them to disk in one pass at the end. The
// generator functions build data with the kit's writers or the library's coders, put the parameter
// bytes in front and hand the result to Add; main runs them all before it touches a directory.
// Random sources are given fixed seeds here, so that the keys and streams drawn from them can be
// made again. The parameter bytes have to agree with what the target of that name reads first.
std::map<std::string, std::vector<Bytes>> Seeds;

void Add(const std::string& target, Bytes seed)
{
    // The place in the vector becomes the file's number, so a seed added in the middle renumbers
    // those behind it for that target.
    Seeds[target].push_back(std::move(seed));
}

Bytes Join(std::initializer_list<uint8_t> prefix, const Bytes& data)
{
    Bytes out(prefix);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

uint8_t Low(int value)
{
    // Low and High together store a 16-bit number low byte first: 800 is 0x0320 and becomes 0x20,
    // 0x03. Higher bits are dropped, so a size must stay below 65,536.
    return uint8_t(value & 0xFF);
}

uint8_t High(int value)
{
    return uint8_t((value >> 8) & 0xFF);
}

// A small picture with runs, gradients and transparent holes.
Picture Sample_Picture(int width, int height, int seed)
{
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Dividing x by 3 gives runs of three equal pixels, while y and seed shift the level.
            // With seed 1, row 0 starts 7, 7, 8, 8, 8, 9, and x = 6 then falls on the rule below
            // (6 + 0 + 1 = 7) and becomes 0.
            int v = ((x + seed) / 3 + y * 5 + seed * 7) & 0xFF;
            if ((x + y + seed) % 7 == 0) v = 0;
            picture.At(x, y) = uint8_t(v);
        }
    }
    return picture;
}

Bytes Palette()
{
    Bytes palette(768);
    // The remainder keeps each component between 0 and 63: entry 12 gives 60, and entry 13 gives
    // 65 and wraps to 1.
    for (int i = 0; i < 768; ++i) palette[size_t(i)] = uint8_t((i * 5) % 64);
    return palette;
}

Bytes Draw_All(StrawClass& straw)
{
    Bytes out;
    uint8_t part[512];
    for (;;) {
        int got = straw.Get(part, sizeof(part));
        out.insert(out.end(), part, part + got);
        // A short read marks the end. A stream of exactly 1,024 bytes therefore takes a third
        // read, which yields nothing, before the loop returns.
        if (got < int(sizeof(part))) return out;
    }
}

PublicKeyClass Program_Key()
{
    INIClass keys;
    BufferStrawClass text(BUILTIN_KEY_TEXT, int(std::strlen(BUILTIN_KEY_TEXT)));
    keys.Parse(text);
    return keys.Get_Key(true);
}

void Codes()
{
    Picture picture = Sample_Picture(40, 20, 1);
    const Bytes& pixels = picture.Pixels;

    // The packed size is known only after packing, so the buffer starts at the packer's bound and
    // is cut to the length returned.
    Bytes packed(size_t(LCW_Pack_Bound(int(pixels.size()))));
    packed.resize(size_t(LCW_Pack(pixels.data(), packed.data(), int(pixels.size()))));
    int size = int(pixels.size());
    Add("lcw", Join({0, Low(size), High(size)}, packed));
    // The size given here is half of what the data unpacks to, 400 (0x90, 0x01) instead of 800, so
    // this seed meets the end of its output before the end of its input.
    Add("lcw", Join({1, Low(size / 2), High(size / 2)}, packed));

    Picture after = Sample_Picture(40, 20, 2);
    // The delta leads from the first sample picture to the second. Both are 40 by 20, which is
    // where the 40 and 20 in the parameter bytes below come from.
    Bytes delta = datakit::Make_XOR_Delta(pixels.data(), after.Pixels.data(), size);
    Add("xordelta", Join({0, Low(size), High(size), 0, 0}, delta));
    Add("xordelta", Join({1, 40, 0, 0, 20}, delta));
    Add("xordelta", Join({3, 40, 0, 8, 20}, delta));

    Bytes extra(16, 7);
    Bytes lcw_file = datakit::Make_Compressed_Block_File(pixels.data(), size, extra.data(), int(extra.size()));
    Bytes stored = datakit::Make_Compressed_Block_File(pixels.data(), size, nullptr, 0, COMP_METHOD_STORED);
    // The block the readers take starts behind the file's own count.
    Add("blockfile", Join({Low(size), High(size)}, Bytes(lcw_file.begin() + 2, lcw_file.end())));
    Add("blockfile", Join({Low(size), High(size)}, Bytes(stored.begin() + 2, stored.end())));

    Bytes long_data;
    // Five copies of the 800 pixels make 4,000 bytes. That fits one block of the larger sizes
    // below, but with blocks of 512 it takes eight, the last holding 416 bytes, so the step from
    // block to block is covered too.
    for (int i = 0; i < 5; ++i) long_data.insert(long_data.end(), pixels.begin(), pixels.end());
    for (int which = 0; which < 2; ++which) {
        for (int block : {0, 4}) {
            BufferStrawClass source(long_data.data(), int(long_data.size()));
            Bytes stream;
            // The block byte counts units of 128 bytes, so 4 means 512. Zero stands for a size of
            // its own in each coder, 8192 for LCW and 4096 for LZO, and the seed must be coded
            // with the size its byte announces.
            int block_size = block == 0 ? (which == 0 ? 8192 : 4096) : block * 128;
            if (which == 0) {
                LCWStrawClass straw(COMP_COMPRESS, block_size);
                straw.Draw_From(&source);
                stream = Draw_All(straw);
            } else {
                LZOStrawClass straw(COMP_COMPRESS, block_size);
                straw.Draw_From(&source);
                stream = Draw_All(straw);
            }
            Add(which == 0 ? "lcwstraw" : "lzostraw", Join({uint8_t(block), 99}, stream));
        }
    }

    // The division drops a remainder, and the 8 spare bytes make up for it: 800 / 3 * 4 is 1,064,
    // while the coded text with its padded last group takes 1,068. The room is 1,072.
    Bytes text(size_t(size) / 3 * 4 + 8);
    text.resize(size_t(Base64_Encode(pixels.data(), size, text.data(), int(text.size()))));
    Add("base64", Join({0xFF, 0xFF}, text));
    Add("base64", Join({10, 0}, text));
    Add("base64", Join({0xFF, 0xFF}, Text(BUILTIN_KEY_TEXT)));

    const uint8_t key[] = "the fuzzer's key";
    for (int piece : {7, 255}) {
        // 101 is no multiple of the cipher's eight-byte block: twelve full blocks are followed by
        // five bytes, which exercises the tail.
        BufferStrawClass source(pixels.data(), 101);
        BlowfishStrawClass cipher(CRYPT_ENCRYPT);
        cipher.Key(key, 16);
        cipher.Draw_From(&source);
        // The seed carries its own key: the key length, the piece byte, the 16 key bytes and then
        // the coded data. The array's closing zero is left out of both the cipher's key and the
        // seed.
        Bytes seed = {16, uint8_t(piece)};
        seed.insert(seed.end(), key, key + 16);
        Bytes coded = Draw_All(cipher);
        seed.insert(seed.end(), coded.begin(), coded.end());
        Add("blowfish", seed);
    }

    // Streams sealed for the program's key (with the sealing key) and for
    // the small pair the target makes from the same seed.
    RandomStrawClass random;
    // The number, the 80 passed to Generate and a generator not yet drawn from must all match the
    // start of the pkstraw target. A change in one place alone gives another pair, and the mode 1
    // stream would no longer open there.
    random.Seed_Long(0x5EED);
    PublicKeyClass small_public;
    PublicKeyClass small_private;
    PublicKeyClass::Generate(random, 80, small_public, small_private);
    PublicKeyClass sealing = datakit::Archive_Sealing_Key();
    for (int mode = 0; mode < 2; ++mode) {
        BufferStrawClass source(pixels.data(), 300);
        RandomStrawClass keys;
        // Seeding inside the loop gives both streams the same random sequence, so neither depends
        // on how much the other drew.
        keys.Seed_Long(77);
        PublicKeyStrawClass seal(CRYPT_ENCRYPT, keys);
        // Mode 0 is opened with the program's own key and so needs the matching sealing key. Mode
        // 1 is opened with the small private half and is sealed with the small public one.
        seal.Set_Key(mode == 0 ? &sealing : &small_public);
        seal.Draw_From(&source);
        // The target adds one to the piece byte, so 63 makes it draw 64 bytes at a time.
        Add("pkstraw", Join({uint8_t(mode), 63}, Draw_All(seal)));
    }

    PublicKeyClass program = Program_Key();
    // Room for two encoded numbers of the largest size. The exponent is written first and the
    // modulus directly behind it at the length returned, then the buffer is cut to their sum, so
    // that no gap is left ahead of the data bytes that follow.
    Bytes der(static_cast<size_t>(2 * XMP_DER_Max_Size(MAX_UNIT_PRECISION)));
    int exponent = program.Encode_Exponent(der.data());
    int modulus = program.Encode_Modulus(der.data() + exponent);
    der.resize(size_t(exponent + modulus));
    der.insert(der.end(), pixels.begin(), pixels.begin() + 200);
    Add("der", der);
    Bytes small(static_cast<size_t>(2 * XMP_DER_Max_Size(MAX_UNIT_PRECISION)));
    // The private half's numbers go in here, laid out as above but with only 40 data bytes behind
    // them.
    exponent = small_private.Encode_Exponent(small.data());
    modulus = small_private.Encode_Modulus(small.data() + exponent);
    small.resize(size_t(exponent + modulus));
    small.insert(small.end(), pixels.begin(), pixels.begin() + 40);
    Add("der", small);
}

void Texts()
{
    Add("ini", Text(datakit::Settings_Ini().Text()));
    Add("ini", Text(BUILTIN_KEY_TEXT));
    datakit::IniWriter blocks;
    blocks.Section("Text").Entry("1", "A text block, broken").Entry("2", "into numbered lines.");
    blocks.Section("Data").Entry("1", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
    blocks.Section("Values").Entry("Int", 42).Entry("Hex", "$1F").Entry("Yes", true).Entry("Fixed", "0.75");
    Add("ini", Text(blocks.Text()));

    // The rules in pieces of a dozen sections: the target reads every entry
    // through every accessor, each a search of the sections, so that the
    // whole file (over two hundred sections) takes a second an input.
    std::string rules = datakit::Rules_Ini().Text();
    std::vector<std::string> pieces;
    size_t start = 0;
    int sections = 0;
    for (size_t at = 0; at < rules.size(); ++at) {
        // A bracket counts as a section heading only at the start of a line, so one inside a value
        // never cuts the text there.
        if (rules[at] != '[' || (at > 0 && rules[at - 1] != '\n')) continue;
        // Headings are counted from 0, so cuts fall at headings 12, 24 and so on. The comparison
        // with start keeps a heading at the very first byte from producing an empty piece.
        if (sections++ % 12 == 0 && at > start) {
            pieces.push_back(rules.substr(start, at - start));
            start = at;
        }
    }
    // The rest behind the last cut. It is added without a condition, so there is at least one
    // piece and pieces[0] below exists.
    pieces.push_back(rules.substr(start));
    for (const std::string& piece : pieces) Add("qvini", Text(piece));
    QVINIClass sealed;
    MemoryFileClass in(pieces[0].data(), int(pieces[0].size()));
    sealed.Load(in, false);
    // The digest makes the saved text longer than its source, hence the generous room.
    MemoryFileClass out(nullptr, int(pieces[0].size()) * 2 + 4096);
    // Opening to write empties the block. Closing it and opening it again to read then makes Size
    // the length of the text saved and puts the reading at its start.
    out.Open(WRITE);
    sealed.Save(out, true);
    out.Close();
    out.Open(READ);
    Bytes text(static_cast<size_t>(out.Size()));
    out.Read(text.data(), int(text.size()));
    Add("qvini", text);
    Add("qvini", Text(blocks.Text()));

    // The game's own texts, packed as the text tables may hold them.
    if (auto table = datakit::Main_Text_Table()) {
        std::string texts(table->begin(), table->end());
        // The first 600 bytes of the table are enough for a seed, and a shorter table is taken
        // whole.
        texts.resize(std::min<size_t>(texts.size(), 600));
        std::string packed(texts.size() * 2, '\0');
        int size = Pack_Text(texts.data(), int(texts.size()), packed.data(), int(packed.size()));
        // Only a positive length is taken as a packed text. Otherwise both seeds are left out.
        if (size > 0) {
            packed.resize(size_t(size));
            Add("textpack", Join({0xFF, 0xFF}, Text(packed)));
            Add("textpack", Join({40, 0}, Text(packed)));
        }
    }
}

void Pictures()
{
    Bytes palette = Palette();
    // Sixteen colours in even steps of 17, from 0 to 255. Only the third shape of the set carries
    // them.
    const uint8_t colours[16] = {0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255};
    Add("shape", datakit::Write_Shape_Set({datakit::Write_Shape(Sample_Picture(12, 9, 1), true),
                                           datakit::Write_Shape(Sample_Picture(7, 5, 2), false),
                                           datakit::Write_Shape(Sample_Picture(16, 4, 3), true, colours)}));
    Add("shape", datakit::Write_Shape_Set({datakit::Write_Shape(Sample_Picture(30, 20, 4), true)}));

    std::vector<Picture> frames;
    for (int i = 0; i < 6; ++i) frames.push_back(Sample_Picture(20, 14, i));
    using datakit::FrameKind;
    // One kind for each of the six frames. The first is a full key, since a delta needs an earlier
    // picture to build on, and both delta kinds appear before and after each other.
    Add("keyframe", datakit::Write_Keyframes(frames, {FrameKind::KEY, FrameKind::KEY_DELTA, FrameKind::DELTA,
                                                      FrameKind::DELTA, FrameKind::KEY_DELTA, FrameKind::DELTA}));
    Add("keyframe", datakit::Write_Keyframes({frames[0], frames[1]}, {FrameKind::KEY, FrameKind::KEY},
                                             palette.data()));

    datakit::IconSetDesign icons;
    icons.IconWidth = 8;
    icons.IconHeight = 8;
    icons.MapWidth = 3;
    icons.MapHeight = 2;
    for (int i = 0; i < 4; ++i) {
        icons.Icons.push_back(Sample_Picture(8, 8, i));
        icons.Transparent.push_back(i == 2 ? 1 : 0);
    }
    // Three by two cells, row by row. Icon 1 is used twice, and 255 lies beyond the four icons
    // made above. The land codes below also have six entries.
    icons.Map = {0, 1, 255, 2, 3, 1};
    icons.LandCodes = {0, 0, 10, 10, 6, 0};
    Add("iconset", datakit::Write_Icon_Set(icons));
    Add("iconset", datakit::Write_Icon_Set_Iff(icons));

    std::vector<Picture> anim;
    for (int i = 0; i < 5; ++i) anim.push_back(Sample_Picture(24, 16, i));
    Bytes looped = datakit::Write_Animation(anim, 3, 2, true, palette.data());
    // The counterpart of the looped animation: no position offset, no loop and no palette, so that
    // readers meet a file without these parts.
    Bytes plain = datakit::Write_Animation(anim, 0, 0, false, nullptr, true);
    // One animation behind six different mode bytes, so that the target's ways of playing start
    // from the same good file.
    for (uint8_t mode : {0, 1, 2, 3, 4, 8}) Add("animfile", Join({mode}, looped));
    Add("animfile", Join({0}, plain));
    Add("animfile", Join({7}, plain));

    Add("pcx", datakit::Write_PCX(Sample_Picture(33, 17, 5), palette.data()));
    // One colour throughout. A PCX run code reaches at most 63 pixels, so a row of 64 does not fit
    // a single run.
    Picture flat(64, 3, 9);
    Add("pcx", datakit::Write_PCX(flat, palette.data()));

    for (const char* name : {"8POINT.FNT", "6POINT.FNT", "3POINT.FNT", "LED.FNT"}) {
        Add("font", datakit::Write_Font(datakit::Game_Font_Design(name)));
    }
}

void Sounds()
{
    using datakit::SoundCoding;
    // About 3,300 samples at 22,050 a second. They are not resampled for the forms below, so the
    // one at 11,025 holds the same samples and lasts twice as long.
    std::vector<int16_t> pcm = datakit::Synth_Sweep(300, 900, 0.15, 22050, 9000);
    struct Form {
        SoundCoding Coding;
        bool Stereo;
        bool Sixteen;
        uint16_t Rate;
    };
    const Form forms[] = {
        {SoundCoding::IMA, false, true, 22050}, {SoundCoding::IMA, true, true, 22050},
        {SoundCoding::Delta, false, false, 22050}, {SoundCoding::Raw, false, true, 11025},
        {SoundCoding::Raw, true, false, 22050}, {SoundCoding::IMA, false, false, 22050},
    };
    for (const Form& form : forms) {
        datakit::SoundFormat format;
        format.Coding = form.Coding;
        format.Stereo = form.Stereo;
        format.Sixteen = form.Sixteen;
        format.Rate = form.Rate;
        std::vector<int16_t> samples = pcm;
        // Stereo samples alternate between the channels. The second is the first negated, so the
        // two differ and their count doubles: 5, 8 becomes 5, -5, 8, -8.
        if (form.Stereo) {
            samples.clear();
            for (int16_t s : pcm) {
                samples.push_back(s);
                samples.push_back(int16_t(-s));
            }
        }
        Bytes file = datakit::Make_Sound(samples, format);
        Add("sound", file);
        Add("soundstream", Join({0}, file));
        Add("soundstream", Join({1}, file));
    }
    // A stream long enough to need its file read on the way.
    datakit::SoundFormat format;
    Add("soundstream", Join({0}, datakit::Make_Sound(datakit::Synth_Noise(2.0, 22050, 3, 9000, 2.0), format)));
    // The stream reads ahead twelve blocks of 8,320 bytes before it plays:
    // only a file longer than that is read again while it plays, and one of
    // more than its ring's sixteen blocks goes round the ring (raw 8-bit
    // bytes play fast enough for that in the target's seconds of play).
    datakit::SoundFormat raw;
    raw.Coding = SoundCoding::Raw;
    raw.Sixteen = false;
    // Eight seconds at one byte a sample come to at least 176,400 bytes. That is past the 99,840
    // bytes of twelve blocks and the 133,120 of the ring's sixteen.
    Bytes long_file = datakit::Make_Sound(datakit::Synth_Noise(8.0, 22050, 5, 9000, 0.5), raw);
    Add("soundstream", Join({0}, long_file));
    Add("soundstream", Join({1}, long_file));
}

void Movies()
{
    struct Form {
        bool Compress;
        bool Nested;
        int Parts;
        int BlockHeight;
        bool Sound;
        int Bits;
        datakit::SoundCoding Coding;
    };
    using datakit::SoundCoding;
    // Each row differs from the others in several settings at once, so that five small movies
    // cover both states of each switch, both block heights and the three sound codings.
    const Form forms[] = {
        {true, true, 0, 2, false, 16, SoundCoding::IMA}, {false, false, 0, 4, false, 16, SoundCoding::IMA},
        {true, false, 2, 2, true, 16, SoundCoding::IMA}, {false, true, 0, 4, true, 8, SoundCoding::Delta},
        {true, true, 4, 4, true, 8, SoundCoding::Raw},
    };
    for (const Form& form : forms) {
        datakit::MovieSpec spec;
        spec.Width = 32;
        spec.Height = 16;
        spec.GroupLength = 4;
        spec.Compress = form.Compress;
        spec.Nested = form.Nested;
        spec.CodebookParts = form.Parts;
        spec.BlockHeight = form.BlockHeight;
        spec.Sound = form.Sound;
        spec.Bits = form.Bits;
        spec.Coding = form.Coding;
        spec.LeadFrames = 2;
        // The tone is made at the rate the spec already holds, so the samples and the movie's
        // stated rate agree. Without sound no samples are supplied.
        if (form.Sound) spec.Pcm = datakit::Synth_Chord({440.0}, 0.8, spec.Rate, 9000);
        std::string error;
        Bytes movie = datakit::Write_Movie(spec, datakit::Logo_Movie_Frames(spec, 10), &error);
        // An empty result means the writer refused the form. It is reported and passed over, and
        // the other forms still give their seeds.
        if (movie.empty()) {
            std::fprintf(stderr, "movie seed: %s\n", error.c_str());
            continue;
        }
        Add("movie", Join({uint8_t(form.Sound ? 1 : 0)}, movie));
        Add("movie", Join({uint8_t(form.Sound ? 3 : 2)}, movie));
        // The byte is 4 + 40 = 44 for silent and sounding movies alike. The others take bit 0 from
        // the sound: 0, 2 and 0x80 without it, 1, 3 and 0x81 with it.
        Add("movie", Join({uint8_t(4 | (5 << 3))}, movie));
        // Into the game's page, the picture centred.
        Add("movie", Join({uint8_t(0x80 | (form.Sound ? 1 : 0))}, movie));
    }
}

void Archives()
{
    std::vector<datakit::MixMember> members;
    for (int i = 0; i < 4; ++i) {
        members.push_back({"FUZZ" + std::to_string(i) + ".DAT", Text("member " + std::to_string(i) + " of a mix")});
    }
    members.push_back({"RULES.INI", Text("[General]\r\nName=fuzz\r\n")});
    // The same members go into three archives: plain, with a digest, and enciphered with a digest.
    // A builder may return nothing, and then only that seed is missing.
    if (auto plain = datakit::Build_Mix(members, false)) Add("mix", *plain);
    if (auto digest = datakit::Build_Mix(members, true)) Add("mix", *digest);
    RandomStrawClass random;
    // The enciphered archive draws on this source, and the fixed number lets the same draws be
    // made again.
    random.Seed_Long(0x1234);
    if (auto sealed = datakit::Build_Enciphered_Mix(members, true, datakit::Archive_Sealing_Key(), random)) {
        Add("mix", *sealed);
    }
}

// The text saved with its digest, as the kit saves its scenario files.
Bytes With_Digest(const std::string& text)
{
    QVINIClass ini;
    MemoryFileClass in(const_cast<char*>(text.data()), int(text.size()));
    ini.Load(in, false);
    // The saved text gains a digest, so it gets twice the source's length and 4,096 bytes more.
    MemoryFileClass out(nullptr, int(text.size()) * 2 + 4096);
    out.Open(WRITE);
    ini.Save(out, true);
    out.Close();
    out.Open(READ);
    // Size is asked for only after the file was opened again to read, so it gives the length of
    // the saved text and not the room set aside.
    Bytes saved(static_cast<size_t>(out.Size()));
    out.Read(saved.data(), int(saved.size()));
    return saved;
}

// The kit's scenarios, each behind the byte that says how the game begins
// it (bit 0 a skirmish) and how many frames it plays (bits 1 to 3), or
// that the editor reads it and writes it back (bit 4); one mission carries
// the kit's whole rules as its own.
void Scenarios()
{
    const std::string allied = datakit::Campaign_Scenario_Text(false);
    Add("scenario", Join({0}, Text(allied)));
    // The shift puts the frame count above bit 0: 2 << 1 is 4, which the target reads back as two
    // frames of a mission.
    Add("scenario", Join({2 << 1}, With_Digest(datakit::Campaign_Scenario_Text(true))));
    // Shifting binds tighter than the bar, so this is 1 | 4 = 5: a skirmish played for two frames.
    Add("scenario", Join({1 | 2 << 1}, Text(datakit::Skirmish_Scenario_Text())));
    Add("scenario", Join({1 << 1}, Text(datakit::Base_Mission_Text())));
    // The rules follow the mission in the same file, with a line break between so that their first
    // line does not run into the mission's last.
    Add("scenario", Join({1 << 1}, Text(allied + "\r\n" + datakit::Rules_Ini().Text())));
    // In the editor's way the target plays no frames, so bits 1 to 3 stay clear. Bit 0 still
    // chooses the file's name and kind of session.
    Add("scenario", Join({16}, Text(allied)));
    Add("scenario", Join({16 | 1}, Text(datakit::Skirmish_Scenario_Text())));
}

// A recording's event blocks: for each frame that reads one, the count
// and the records. A game on one machine reads a block every frame from
// the first; a network game from frame 1, and with the protocol that
// sends every few frames, only on the frames it sends.
class Recording {
public:
    explicit Recording(int first = 0, int step = 1) : First(first), Step(step) {}
    // The event as the house of heap ID sender sends it on the frame (one
    // that reads a block).
    Recording& Add(int frame, int sender, EventClass event)
    {
        // Frame and sender are set here, over whatever the event's constructor left in them. The
        // frame is cut to 27 bits and the sender to its mask.
        event.Frame = uint32_t(frame) & 0x7FFFFFF;
        event.ID = uint32_t(sender) & EventClass::ID_MASK;
        event.IsExecuted = 0;
        // With First 3 and Step 3, frame 9 goes into block 2. The frame must not lie before First,
        // and one between two steps rounds down: frame 10 would also land in block 2.
        size_t block = size_t((frame - First) / Step);
        // Frames passed over get empty blocks. They are still written, each with a count of zero,
        // and so keep later blocks on their own frames.
        if (block >= Frames.size()) Frames.resize(block + 1);
        Frames[block].push_back(event);
        return *this;
    }
    // With the view and selection block of a whole recording before each
    // frame's events: the view at the coordinate, the one object selected.
    Bytes Bytes_With_Views(uint32_t view, uint32_t selected) const { return Bytes_Of(true, view, selected); }
    Bytes Bytes_Of(bool views = false, uint32_t view = 0, uint32_t selected = 0) const
    {
        Bytes out;
        // Writes 32 bits low byte first whatever the machine's own order, as the loop for the
        // count below does too.
        auto word = [&out](uint32_t value) {
            for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
        };
        for (const auto& frame : Frames) {
            if (views) {
                // Sixteen bytes ahead of the count, repeated for frames without events as well. A
                // reader that expects these words cannot take a recording without them, and the
                // other way round.
                for (uint32_t value : {view, 1u, selected, selected}) word(value);
            }
            uint32_t count = uint32_t(frame.size());
            for (int i = 0; i < 4; ++i) out.push_back(uint8_t(count >> (8 * i)));
            for (const EventClass& event : frame) {
                uint8_t record[EventClass::SIZE];
                event.Encode(record);
                out.insert(out.end(), record, record + EventClass::SIZE);
            }
        }
        return out;
    }

private:
    int First;
    int Step;
    // Indexed by block and not by frame number. First and Step turn one into the other.
    std::vector<std::vector<EventClass>> Frames;
};

// Recordings of orders for the kit's missions: the player's vehicles
// (heap IDs 0 to 3) and buildings (0 on), the enemy's vehicles (4 on);
// production, placing, selling, the specials and the game's settings.
// Each behind the byte that picks the game the target plays them on.
void Events()
{
    using E = EventClass;
    const int greece = 1;
    const int ussr = 2;
    auto unit = [](int id) { return Build_Target(RTTI_UNIT, uint32_t(id)); };
    auto building = [](int id) { return Build_Target(RTTI_BUILDING, uint32_t(id)); };
    // Cells are numbered along rows of 128: cell(34, 44) is 44 * 128 + 34 = 5666. The orders below
    // that take a bare cell number use the same sum.
    auto cell = [](int x, int y) { return Cell_As_Target(CELL(y * 128 + x)); };

    Recording orders;
    orders.Add(0, greece, E(unit(0), MISSION_MOVE, TARGET_NONE, cell(34, 44)))
        .Add(0, greece, E(unit(1), MISSION_ATTACK, unit(4), TARGET_NONE))
        .Add(1, greece, E(unit(2), MISSION_GUARD_AREA, cell(30, 40), TARGET_NONE))
        .Add(1, greece, E(unit(3), MISSION_QMOVE, TARGET_NONE, cell(36, 46)))
        .Add(2, greece, E(unit(0), MISSION_MOVE, TARGET_NONE, cell(40, 44), 2, 20))
        .Add(2, greece, E(E::IDLE, unit(2)))
        .Add(3, greece, E(E::SCATTER, unit(3)))
        .Add(3, greece, E(E::ARCHIVE, unit(1), unit(5)))
        .Add(4, greece, E(E::PRODUCE, int8_t(RTTI_UNITTYPE), 1))
        .Add(4, greece, E(E::PRODUCE, int8_t(RTTI_INFANTRYTYPE), 0))
        .Add(5, greece, E(E::SUSPEND, int8_t(RTTI_UNITTYPE), 0))
        .Add(6, greece, E(E::ABANDON, int8_t(RTTI_UNITTYPE), 0))
        .Add(6, greece, E(E::PRIMARY, building(2)))
        .Add(7, greece, E(E::REPAIR, building(1)))
        .Add(8, greece, E(E::SELL, building(0)))
        .Add(8, greece, E(E::SELLCELL, int16_t(42 * 128 + 68)))
        .Add(9, greece, E(E::PLACE, int8_t(RTTI_BUILDINGTYPE), 38 * 128 + 30))
        .Add(9, greece, E(E::SPECIAL_PLACE, 1, int16_t(43 * 128 + 70)))
        .Add(10, greece, E(E::ALLY, ussr))
        .Add(10, greece, E(E::GAMESPEED, 3))
        .Add(11, greece, E(uint32_t(3)))
        .Add(11, greece, E(int8_t(2), int8_t(-1), COORDINATE(0x28802880)))
        .Add(12, greece, E(E::TIMING, int32_t(15 | 7 << 16)))
        .Add(12, greece, E(E::PROCESS_TIME, int32_t(40)))
        .Add(13, ussr, E(unit(4), MISSION_HUNT, TARGET_NONE, TARGET_NONE))
        .Add(14, greece, E(E::OPTIONS));
    // The same fifteen blocks, frames 0 to 14, are offered to both mission games. Only the leading
    // byte differs.
    Add("events", Join({0}, orders.Bytes_Of()));
    Add("events", Join({1}, orders.Bytes_Of()));

    // Nothing is ordered on frame 1, so a bare zero count stands between the two orders.
    Recording ends;
    ends.Add(0, greece, E(unit(0), MISSION_MOVE, TARGET_NONE, cell(34, 44))).Add(2, greece, E(E::DESTRUCT));
    Add("events", Join({0}, ends.Bytes_Of()));
    Recording leaves;
    leaves.Add(1, greece, E(E::EXIT));
    Add("events", Join({0}, leaves.Bytes_Of()));

    // The skirmish map: the player's house is the first multiplayer house.
    const int multi1 = 12;
    for (int game : {2, 3, 3 | 4}) {
        // Protocol 2 sends every third frame.
        int first = game == 2 ? 0 : game == 3 ? 1 : 3;
        // The orders are placed in steps of this size: game 7 (3 | 4) gets frames 3, 6, 9 and 12,
        // game 3 gets 1 to 4 and game 2 gets 0 to 3. They have to be the frames on which that game
        // reads a block, or the sender's frame numbers and the reader's drift apart.
        int step = game == (3 | 4) ? 3 : 1;
        Recording skirmish(first, step);
        skirmish.Add(first, multi1, E(unit(0), MISSION_MOVE, TARGET_NONE, cell(40, 40)))
            .Add(first + step, multi1, E(E::DEPLOY, unit(0)))
            .Add(first + 2 * step, multi1, E(E::PRODUCE, int8_t(RTTI_BUILDINGTYPE), 0))
            .Add(first + 2 * step, multi1 + 1, E(unit(6), MISSION_ATTACK, unit(0), TARGET_NONE))
            .Add(first + 3 * step, multi1, E(E::ALLY, multi1 + 1))
            .Add(first + 3 * step, multi1 + 1, E(E::FRAMEINFO, int32_t(0)));
        Add("events", Join({uint8_t(game)}, skirmish.Bytes_Of()));
    }

    // Whole recordings behind the header's bit: the first mission and the
    // skirmish map, each header as the game writes it.
    auto header = [](GameType type, const char* scenario) {
        // The header is written from the program's global state, so the lambda sets up session,
        // scenario name and seed first. It clears the player list before and after, so that one
        // header's player does not turn up in the next.
        Session.Free_Lists();
        Session.Type = type;
        // Only a game that is not the normal one gets a player list: one local player and three
        // computer players.
        if (type != GAME_NORMAL) {
            NetNode* me = new NetNode;
            std::snprintf(me->Name, sizeof me->Name, "Local");
            me->Color = 2;
            me->Side = 1;
            Session.Players.Add(me);
            Session.NumPlayers = 1;
            Session.AIPlayers = 3;
        }
        CurrentScenario.Set_Scenario_Name(scenario);
        Seed = 4711;
        Bytes bytes(4096);
        MemoryFileClass file(bytes.data(), int(bytes.size()));
        file.Open(WRITE);
        Save_Recording_Header(file);
        // The block is larger than a header needs. It is cut to what was written, because the
        // events must follow the header directly.
        bytes.resize(size_t(file.Size()));
        Session.Free_Lists();
        Session.Type = GAME_NORMAL;
        return bytes;
    };
    auto cat = [](Bytes first, const Bytes& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    // The target's byte comes first, then the header, then the blocks with their view words. The
    // events here are the same orders the plain recordings use.
    Add("events", Join({8}, cat(header(GAME_NORMAL, "SCG01EA.INI"), orders.Bytes_With_Views(0x20001400u, unit(0)))));
    Recording own;
    // Orders on frames 0, 2 and 4 make five blocks. The two between them hold view words and a
    // zero count.
    own.Add(0, multi1, E(unit(0), MISSION_MOVE, TARGET_NONE, cell(40, 40)))
        .Add(2, multi1, E(E::DEPLOY, unit(0)))
        .Add(4, multi1, E(E::FRAMEINFO, int32_t(0)));
    Add("events", Join({8}, cat(header(GAME_SKIRMISH, "SCM01EA.INI"), own.Bytes_With_Views(0x18001800u, unit(0)))));
}

// The chat program's start texts, and the link carrying one with a heart
// beat and a tickle.
void Chat_Texts()
{
    const std::string host =
        "[Internet]\r\nAddress=127.0.0.2\r\nPort=5000\r\nHost=1\r\nGameID=77\r\n"
        "[Options]\r\nHandle=Ann\r\nColor=2\r\nSide=1\r\nCredits=5000\r\nBases=1\r\nScenario=Green Acres\r\n"
        "[Timing]\r\nMaxAhead=9\r\nSendRate=3\r\n";
    // The joining side's text has only the connection section. Options and timing stand in the
    // host's text alone.
    const std::string client = "[Internet]\r\nAddress=peer.example\r\nPort=5000\r\nHost=0\r\n";
    for (const std::string& text : {host, client}) {
        Add("starttext", Bytes(text.begin(), text.end()));
        // Three packets are joined into one stream without anything between them, so the reader
        // has to find their borders itself. The first carries no data, the second the whole start
        // text and the third a single letter.
        Bytes link = platform::Chat_Make_Packet(2, nullptr, 0);
        Bytes start = platform::Chat_Make_Packet(0, text.data(), text.size());
        Bytes tickle = platform::Chat_Make_Packet(3, "t", 1);
        link.insert(link.end(), start.begin(), start.end());
        link.insert(link.end(), tickle.begin(), tickle.end());
        Add("chatlink", link);
    }
}

}  // namespace

// Connection packets, each behind its length: data, a repeat, an
// acknowledgement, and a results packet.
void Packets()
{
    auto framed = [](const Bytes& packet) {
        // The length goes in front as two bytes, low byte first: a packet of 11 bytes starts with
        // 11, 0.
        Bytes out = {uint8_t(packet.size()), uint8_t(packet.size() >> 8)};
        out.insert(out.end(), packet.begin(), packet.end());
        return out;
    };
    Bytes run;
    // Number 1 comes before number 0, and 0 comes twice, so the receiver meets a packet ahead of
    // its turn and then a repeat.
    for (uint32_t id : {1u, 0u, 0u}) {
        // Seven bytes for the header, which the next line writes over the filling, and four bytes
        // of data behind it.
        Bytes packet(7 + 4, 'd');
        Put_Comm_Header(packet.data(), 0xAA00, 0, id);
        Bytes one = framed(packet);
        run.insert(run.end(), one.begin(), one.end());
    }
    Bytes ack(7);
    Put_Comm_Header(ack.data(), 0xAA00, 2, 0);
    Bytes one = framed(ack);
    run.insert(run.end(), one.begin(), one.end());
    // This packet has two more bytes between header and data. They are filled by hand below, low
    // byte first, with the 0xAA00 that the other packets carry in their headers.
    Bytes global(9 + 3, 'g');
    Put_Comm_Header(global.data(), 0x1235, 0, 5);
    global[7] = 0x00;
    global[8] = 0xAA;
    one = framed(global);
    run.insert(run.end(), one.begin(), one.end());
    Add("packets", run);

    // Set-up packets: the host's accept, options and GO, a stranger's GO.
    auto setup_packet = [](uint8_t mode, uint16_t command, std::initializer_list<std::pair<int, uint8_t>> fields) {
        // A set-up packet has a fixed 134 bytes: the mode, the command low byte first, then a name
        // whose zero-filled rest ends it after one letter.
        Bytes out(134, 0);
        out[0] = mode;
        out[1] = uint8_t(command);
        out[2] = uint8_t(command >> 8);
        out[3] = 'H';
        // Field positions count from behind the mode byte, hence the 1 added: a field at 14 goes
        // to byte 15. Numbers wider than a byte are given as separate bytes, so 0xB8 at 58 and
        // 0x0B at 59 make 3,000.
        for (auto [at, value] : fields) out[size_t(1 + at)] = value;
        return out;
    };
    Bytes lobby;
    for (const Bytes& one : {setup_packet(4, 7, {{14, 8}, {15, 3}}),
                             setup_packet(4, 9, {{58, 0xB8}, {59, 0x0B}, {66, 5}, {67, 10}, {77, 3}, {89, 'A'},
                                                 {90, '.'}, {91, 'I'}}),
                             setup_packet(8, 11, {{14, 6}}), setup_packet(4, 11, {{14, 6}}),
                             setup_packet(5, 6, {{14, 9}, {15, 2}}), setup_packet(6, 12, {{14, 'h'}, {15, 'i'}})}) {
        // The packets need no lengths between them, as each has the same 134 bytes. The six make
        // 804.
        lobby.insert(lobby.end(), one.begin(), one.end());
    }
    Add("setup", lobby);

    TaggedPacketClass results;
    // The casts choose the constructor and with it the kind of field: a single byte here, a 32-bit
    // number for the duration, text or a block of bytes for the others.
    results.Add_Field(new TaggedFieldClass("TYPE", static_cast<unsigned char>(50)));
    results.Add_Field(new TaggedFieldClass("SCEN", "Nulls-Ville"));
    results.Add_Field(new TaggedFieldClass("DURA", static_cast<int32_t>(600)));
    int32_t counters[5] = {1, 2, 3, 4, 5};
    results.Add_Field(new TaggedFieldClass("INB1", counters, int(sizeof(counters))));
    int length = 0;
    uint8_t* wire = results.Create_Wire(length);
    // The wire bytes are copied into the seed before the array, which the caller has to release,
    // is deleted on the next line.
    Add("packets", framed(Bytes(wire, wire + length)));
    delete[] wire;
}

// The lockstep's packets of each protocol from sender 13: a run of three
// orders, a lead, a production order and a player's block; and a
// frame-sync message.
void Lockstep_Packets()
{
    using E = EventClass;
    std::vector<E> events;
    for (uint32_t whom : {0x20000001u, 0x20000002u, 0x20000003u}) {
        // The three orders differ only in the object addressed, which makes them a run that a
        // packing protocol can join.
        events.push_back(E(whom, MISSION_MOVE, TARGET_NONE, 0x40001010u));
    }
    E lead(E::RESPONSE_TIME);
    // Both this event and the frame information below use place 11 - 5 = 6 of Data, there with 6
    // and here with 9.
    lead.Data[11 - 5] = 9;
    events.push_back(lead);
    events.push_back(E(E::PRODUCE, int8_t(RTTI_UNITTYPE), 3));
    events.push_back(E(E::ADDPLAYER));
    for (E& event : events) {
        // All six events get the same frame and sender as the frame information, so the packet is
        // consistent in itself.
        event.Frame = 40;
        event.ID = 13;
    }
    E info(E::FRAMEINFO, int32_t(0x12345678));
    info.Frame = 40;
    info.ID = 13;
    info.Data[11 - 5] = 6;
    for (uint8_t protocol = 0; protocol < 3; ++protocol) {
        Bytes packet(EVENT_PACKET_SIZE);
        int taken = 0;
        int length = Pack_Events(protocol, packet.data(), int(packet.size()), info, events.data(), int(events.size()), taken);
        packet.resize(size_t(length));
        // The two leading bytes go in only after the packet was cut to its length, since
        // Pack_Events writes from the buffer's start. Protocols 0 to 2 give 0x80 to 0x82, followed
        // by the sender.
        packet.insert(packet.begin(), {uint8_t(protocol | 0x80), 13});
        Add("lockstep", packet);
    }
    Bytes sync(FRAME_SYNC_SIZE);
    Pack_Frame_Sync(sync.data(), 40, 13, 0, 7, 6);
    sync.insert(sync.begin(), {uint8_t(1 | 0x80), 13});
    Add("lockstep", sync);
    // A lost player's claim and hand-over.
    Bytes claim(LOSS_HEADER_SIZE);
    Pack_Loss_Claim(claim.data(), 40, 13, 14, 14);
    claim.insert(claim.begin(), {0, 13});
    Add("lockstep", claim);
    // Room for the header and the most events such a packet may hold. Only three are packed, and
    // the length returned cuts the rest off.
    Bytes handed(LOSS_HEADER_SIZE + LOSS_PACKET_EVENTS * EventClass::SIZE);
    // The events now belong to the lost player 14, while 13 stays the sender who hands them over.
    // This must come after the packets above, which needed them under 13.
    for (E& event : events) event.ID = 14;
    handed.resize(size_t(Pack_Loss_Events(handed.data(), 42, 13, 14, 14, 3, 0, events.data(), 3)));
    handed.insert(handed.begin(), {0, 13});
    Add("lockstep", handed);
}

// A serial line: framed set-up packets (a host's options, timing, a chat
// line), a game packet, noise and a damaged frame, in chunks of a few
// sizes.
void Serial_Line()
{
    auto frame = [](const Bytes& data, uint32_t id) {
        Bytes packet(COMM_HEADER_SIZE);
        Put_Comm_Header(packet.data(), 0x1234, PACKET_DATA_ACK, id);
        packet.insert(packet.end(), data.begin(), data.end());
        // A frame is two start bytes, the packet's length low byte first, two more marks, the
        // packet, its checksum and a closing 13. Length and checksum cover the packet with its
        // header but not the marks.
        Bytes out = {0xBD, 0xDA, uint8_t(packet.size()), uint8_t(packet.size() >> 8), 0xAF, 0xDE};
        out.insert(out.end(), packet.begin(), packet.end());
        uint32_t sum = Serial_Checksum(packet.data(), int(packet.size()));
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(sum >> (8 * i)));
        out.push_back(13);
        return out;
    };
    auto setup = [](uint16_t command) {
        // Starting from zeros matters, because the whole structure is copied out as bytes. Fields
        // not set below come out as zero, and the 11 letters of the file name are copied without a
        // terminator of their own.
        SerialPacketType packet{};
        packet.Command = command;
        std::strcpy(packet.Name, "Ann");
        std::strcpy(packet.Description, "Four Corners");
        std::memcpy(packet.FileName, "SCM01EA.INI", 11);
        packet.UnitCount = 6;
        packet.BuildLevel = 3;
        packet.Credits = 3000;
        packet.Options = 7;
        packet.ID = 0;
        Bytes bytes(sizeof packet);
        std::memcpy(bytes.data(), &packet, sizeof packet);
        return bytes;
    };
    // Cuts the line into chunks, each behind a one-byte count, so piece may be at most 255 and
    // must not be 0. A line of 20 bytes in pieces of 7 gives 7, 7 and 6.
    auto chunked = [](const Bytes& line, size_t piece) {
        Bytes out;
        for (size_t at = 0; at < line.size(); at += piece) {
            size_t n = std::min(piece, line.size() - at);
            out.push_back(uint8_t(n));
            out.insert(out.end(), line.begin() + long(at), line.begin() + long(at + n));
        }
        return out;
    };
    // The noise ends in a frame's first start byte. The reader meets a false start directly before
    // the real one and has to recover without losing the first packet.
    Bytes line = {1, 2, 0xBD};
    for (const Bytes& part : {frame(setup(SERIAL_GAME_OPTIONS), 0), frame(setup(SERIAL_TIMING), 1),
                              frame(setup(SERIAL_SIGN_OFF), 2), frame(Bytes{25, 40, 0, 0, 0x68, 1, 2, 3, 4, 0, 0, 6}, 3)}) {
        line.insert(line.end(), part.begin(), part.end());
    }
    Bytes damaged = frame(setup(SERIAL_GO), 4);
    // Byte 20 lies behind the six framing bytes, inside the packet. It is flipped after the
    // checksum was taken, so the two no longer agree.
    damaged[20] ^= 1;
    line.insert(line.end(), damaged.begin(), damaged.end());
    // The same line in three cuts: in pieces of 7 a frame is spread over many chunks, while pieces
    // of 255 can hold the end of one frame and the start of the next.
    for (size_t piece : {255u, 64u, 7u}) Add("serial", chunked(line, piece));
}

// The saved game of the kit's first mission, which the target makes
// itself: untouched, with small changes at the scenario record, the map,
// the heaps and the end, cut short, and a file of bytes of its own.
void Saved_Games()
{
    Add("savegame", {0});
    // One change: offset 0x10 low byte first, a length of 4, then four bytes of 0xFF. The target
    // takes the offset modulo the body's size plus one, so large offsets wrap instead of being
    // dropped.
    Add("savegame", {0, 0x10, 0, 0, 4, 0xFF, 0xFF, 0xFF, 0xFF});
    // Two changes one after the other: two bytes at 0x07C3 and one byte at 0x4000.
    Add("savegame", {0, 0xC3, 0x07, 0, 2, 0x7F, 0x80, 0x00, 0x40, 0, 1, 0x55});
    Add("savegame", {0, 0x00, 0x50, 0, 8, 1, 2, 3, 4, 5, 6, 7, 8});
    // Mode bit 1 cuts the body at the first change's offset, 0x3000 here and 0x07C0 in the next
    // seed. The length of 0 means that nothing is written there.
    Add("savegame", {2, 0x00, 0x30, 0, 0});
    Add("savegame", {2, 0xC0, 0x07, 0, 0});
    // With bit 0 the rest is taken as the finished file and not sealed again, so this text reaches
    // the header check as it stands.
    Add("savegame", Join({1}, Text("not a saved game, not even its header")));
    // The network game's file: the same forms; its session follows the body.
    Add("netsave", {0});
    Add("netsave", {0, 0x10, 0, 0, 4, 0xFF, 0xFF, 0xFF, 0xFF});
    Add("netsave", {2, 0x00, 0x30, 0, 0});
    Add("netsave", Join({1}, Text("not a saved game, not even its header")));
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    // The generators only fill the map. Nothing on disk is touched until the last has finished.
    Codes();
    Texts();
    Pictures();
    Sounds();
    Movies();
    Archives();
    Scenarios();
    Events();
    Packets();
    Serial_Line();
    Lockstep_Packets();
    Chat_Texts();
    Saved_Games();
    namespace fs = std::filesystem;
    for (const auto& [target, seeds] : Seeds) {
        fs::path dir = fs::path(argv[1]) / target;
        std::error_code error;
        // The target's whole directory is removed first, so that seeds with higher numbers from an
        // earlier run do not stay behind. Anything else kept there goes too.
        fs::remove_all(dir, error);
        // Errors from removing and creating are not looked at here. A directory that could not be
        // made shows when its first seed cannot be written.
        fs::create_directories(dir, error);
        for (size_t i = 0; i < seeds.size(); ++i) {
            // Binary mode keeps the bytes as they are, since a platform's text mode could change
            // line ends within a seed.
            std::ofstream out(dir / ("seed" + std::to_string(i)), std::ios::binary);
            out.write(reinterpret_cast<const char*>(seeds[i].data()), std::streamsize(seeds[i].size()));
            if (!out) {
                std::fprintf(stderr, "could not write %s\n", (dir / ("seed" + std::to_string(i))).c_str());
                return 1;
            }
        }
    }
    return 0;
}
