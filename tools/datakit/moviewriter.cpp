/*
 * Encodes paletted frames and sound as a chunked movie file, and draws the pictures for the data
 * set's own movies. Encoding goes over the frames twice: first to gather the distinct blocks of
 * each frame group into a codebook, then to write each frame's sound, codebook data, palette and
 * block pointers. The second pass looks up blocks that the first one stored, so both must cut and
 * test blocks alike. Much of the drawing moves in whole blocks, because the number of different
 * blocks in a group is limited.
 */
#include "tools/datakit/moviewriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "library/lcw.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/glyphs5x7.h"

namespace datakit {

namespace {

using Bytes = std::vector<uint8_t>;

void Put_Id(Bytes& out, const char* id)
{
    // Takes exactly four characters; the closing zero of the text is not written.
    out.insert(out.end(), id, id + 4);
}

void Put_Big32(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void Put_Little16(Bytes& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put_Little32(Bytes& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

// The size field gives the data length without padding: 5 bytes of data take 8 + 6 bytes in the
// file. Chunks therefore have even lengths, which the frame index in Write_Movie relies on when it
// halves offsets.
void Put_Chunk(Bytes& out, const char* id, const Bytes& data)
{
    Put_Id(out, id);
    Put_Big32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1) out.push_back(0);
}

// LCW-compressed when that is smaller and the coder takes it whole.
bool Pack(const Bytes& raw, Bytes& packed)
{
    // On false the callers write the raw bytes under the uncompressed chunk id and ignore what is
    // in packed.
    if (raw.empty() || raw.size() > size_t(LCW_MAX_INPUT)) return false;
    packed.resize(size_t(LCW_Pack_Bound(int(raw.size()))));
    int size = LCW_Pack(raw.data(), packed.data(), int(raw.size()));
    packed.resize(size_t(size));
    return packed.size() < raw.size();
}

// A codebook: each distinct block of a group gets an entry number; numbers
// whose high byte marks a solid block are never given out.
struct Codebook {
    // Two-row blocks fill only the first 8 bytes of the key and leave the rest zero, so equal
    // blocks still compare equal.
    std::map<std::array<uint8_t, 16>, int> Index;
    // Entry n starts at n * entry size, so skipped numbers take up space here as well.
    Bytes Entries;
    int Count = 0;  // entry numbers used, the skipped ones included
};

// The marker goes into the high byte of a block pointer, with the colour in the low byte. It must
// not be the high byte of a real entry: 15 rules out entries 3,840 to 4,095, and 255 rules out
// 65,280 and up.
int Solid_Marker(int block_height)
{
    return block_height == 2 ? 15 : 255;
}

std::array<uint8_t, 16> Block_At(const MovieSpec& spec, const Bytes& pixels, int bx, int by)
{
    std::array<uint8_t, 16> block{};
    for (int y = 0; y < spec.BlockHeight; ++y) {
        for (int x = 0; x < 4; ++x) {
            block[size_t(y * 4 + x)] = pixels[size_t((by * spec.BlockHeight + y) * spec.Width + bx * 4 + x)];
        }
    }
    return block;
}

// count is the number of pixels the block really has. Comparing all 16 would make a two-row block
// filled with colour 5 look mixed, because its unused half is zero.
bool Is_Solid(const std::array<uint8_t, 16>& block, int count)
{
    for (int i = 1; i < count; ++i) {
        if (block[size_t(i)] != block[0]) return false;
    }
    return true;
}

bool Add_Entry(Codebook& book, const std::array<uint8_t, 16>& block, int entry_size, int marker)
{
    // A block that is already known costs nothing and counts as success; false means that the
    // numbers have run out.
    if (book.Index.count(block) != 0) return true;
    if ((book.Count >> 8) == marker) {
        // With two-row blocks, count 3,840 jumps to 4,096 and the entries grow to 32,768 bytes.
        // Doing this before the block is stored keeps its number and its position in step.
        book.Count += 256;
        book.Entries.resize(size_t(book.Count * entry_size), 0);
    }
    // With marker 255 the jump from 65,280 lands on 65,536 and ends here, so a codebook of
    // four-row blocks holds at most 65,280 entries.
    if (book.Count >= 65535) return false;
    book.Index[block] = book.Count++;
    book.Entries.insert(book.Entries.end(), block.begin(), block.begin() + entry_size);
    return true;
}

// Encodes one frame's share of the sound and sets kind to the last character of its chunk id: SND0
// raw, SND1 delta, SND2 IMA. The coder state belongs to the caller and must be the same object for
// all chunks, since IMA codes each sample against the ones before it.
Bytes Sound_Chunk_Data(const MovieSpec& spec, const int16_t* pcm, size_t count, IMAState& coder, char& kind)
{
    Bytes data;
    if (spec.Coding == SoundCoding::IMA) {
        kind = '2';
        return IMA_Payload(coder, pcm, count, 1);
    }
    Bytes eight;
    if (spec.Bits == 8) {
        // Signed 16-bit samples become unsigned 8-bit ones: -32768 gives 0, silence gives 128 and
        // 32767 gives 255.
        for (size_t i = 0; i < count; ++i) eight.push_back(uint8_t((pcm[i] >> 8) + 128));
    }
    if (spec.Coding == SoundCoding::Delta) {
        kind = '1';
        Bytes packed = Encode_Delta_ADPCM(eight.data(), eight.size());
        // The unpacked and packed sizes come first in 16 bits each, so a delta chunk can describe
        // at most 65,535 samples.
        Put_Little16(data, uint32_t(eight.size()));
        Put_Little16(data, uint32_t(packed.size()));
        data.insert(data.end(), packed.begin(), packed.end());
        return data;
    }
    kind = '0';
    if (spec.Bits == 8) return eight;
    for (size_t i = 0; i < count; ++i) Put_Little16(data, uint16_t(pcm[i]));
    return data;
}

bool Fail(std::string* error, const char* text)
{
    if (error != nullptr) *error = text;
    return false;
}

}  // namespace

// Returns the whole file, or an empty vector with the reason in error when that is given. Frames
// need Width * Height bytes of palette indices. The first frame must bring a palette of 768 bytes;
// a later frame may leave its own empty, and then gets no palette chunk.
std::vector<uint8_t> Write_Movie(const MovieSpec& spec, const std::vector<MovieFrameImage>& frames, std::string* error)
{
    if (spec.Width <= 0 || spec.Height <= 0 || spec.Width % 4 != 0 || (spec.BlockHeight != 2 && spec.BlockHeight != 4) ||
        spec.Height % spec.BlockHeight != 0 || spec.FrameRate <= 0 || spec.GroupLength <= 0 ||
        spec.CodebookParts < 0 || spec.CodebookParts > spec.GroupLength || spec.CodebookParts > 64) {
        Fail(error, "movie sizes are not whole blocks");
        return {};
    }
    // Parts arrive in groups of their own count from a multiple of it on,
    // so that a seek that starts at such a multiple never joins two codebooks.
    if (spec.CodebookParts > 0 && spec.GroupLength % spec.CodebookParts != 0) {
        Fail(error, "the group length is not a multiple of the codebook parts");
        return {};
    }
    if (frames.empty() || frames[0].Palette.size() != 768) {
        Fail(error, "the first frame needs a palette");
        return {};
    }
    if (spec.Sound && spec.Coding == SoundCoding::Delta && spec.Bits != 8) {
        Fail(error, "delta sound is 8-bit");
        return {};
    }
    const int columns = spec.Width / 4;
    const int rows = spec.Height / spec.BlockHeight;
    const int blocks = columns * rows;
    const int entry_size = 4 * spec.BlockHeight;
    const int marker = Solid_Marker(spec.BlockHeight);
    // Rounded up: 45 frames in groups of 8 make 6 groups, the last with 5 frames.
    const int groups = (int(frames.size()) + spec.GroupLength - 1) / spec.GroupLength;

    // First pass. All codebooks have to be complete before any frame is written, because a group's
    // codebook travels in frames of the group before it.
    std::vector<Codebook> books(static_cast<size_t>(groups));
    int largest = 0;
    for (size_t f = 0; f < frames.size(); ++f) {
        if (frames[f].Pixels.size() != size_t(spec.Width) * size_t(spec.Height)) {
            Fail(error, "a frame of the wrong size");
            return {};
        }
        Codebook& book = books[f / size_t(spec.GroupLength)];
        for (int by = 0; by < rows; ++by) {
            for (int bx = 0; bx < columns; ++bx) {
                auto block = Block_At(spec, frames[f].Pixels, bx, by);
                // Solid blocks are written as a colour and need no entry. The second pass makes
                // the same test, so the two agree on which blocks have to be in the book.
                if (Is_Solid(block, entry_size)) continue;
                if (!Add_Entry(book, block, entry_size, marker)) {
                    Fail(error, "too many different blocks for one codebook");
                    return {};
                }
            }
        }
        // Count includes skipped numbers, so the header's figure covers the highest entry in use
        // and not just how many blocks were stored.
        if (book.Count > largest) largest = book.Count;
    }

    // The coded form of each group's codebook.
    std::vector<Bytes> book_data(static_cast<size_t>(groups));
    std::vector<bool> book_packed(static_cast<size_t>(groups));
    for (int g = 0; g < groups; ++g) {
        Bytes packed;
        // Decided for each group on its own; the flag later selects between the ids ending in Z
        // and those ending in 0.
        book_packed[size_t(g)] = spec.Compress && Pack(books[size_t(g)].Entries, packed);
        book_data[size_t(g)] = book_packed[size_t(g)] ? packed : books[size_t(g)].Entries;
    }

    const int samples_per_frame = spec.Rate / spec.FrameRate;
    // The sound lasts at least as long as the pictures and its lead: the
    // player's clock follows it.
    std::vector<int16_t> pcm = spec.Pcm;
    // At 22,050 samples a second and 15 frames, a frame has 1,470 samples. The logo's 45 frames
    // and lead of 8 need 53 * 1,470 = 77,910, and a shorter sound is filled up with silence.
    if (spec.Sound) pcm.resize(std::max(pcm.size(), size_t(samples_per_frame) * (frames.size() + size_t(spec.LeadFrames))), 0);
    IMAState coder{};
    Init_IMA_State(coder);
    size_t sound_at = 0;

    std::vector<Bytes> frame_chunks(frames.size());
    std::vector<bool> has_palette(frames.size());
    for (size_t f = 0; f < frames.size(); ++f) {
        Bytes& out = frame_chunks[f];
        const int group = int(f) / spec.GroupLength;
        const int in_group = int(f) % spec.GroupLength;
        const bool key = in_group == 0;

        if (spec.Sound && sound_at < pcm.size()) {
            // The first frame carries the whole lead, for the logo 8 * 1,470 = 11,760 samples;
            // later frames carry one frame's worth. Sound thus stays ahead of the pictures.
            size_t count = size_t(samples_per_frame) * size_t(f == 0 ? spec.LeadFrames : 1);
            if (count > pcm.size() - sound_at) count = pcm.size() - sound_at;
            count &= ~size_t(1);  // whole IMA bytes
            if (count > 0) {
                char kind = '0';
                Bytes data = Sound_Chunk_Data(spec, pcm.data() + sound_at, count, coder, kind);
                char id[5] = {'S', 'N', 'D', kind, 0};
                Put_Chunk(out, id, data);
            }
            sound_at += count;
            // A count of zero, as with one odd sample left over, would otherwise come back in the
            // same state on each later frame. Moving to the end closes the sound.
            if (count == 0) sound_at = pcm.size();
        }

        Bytes parts;
        // A codebook completed inside a frame serves from the next frame on:
        // the first group's comes with its first frame (which loads into the
        // node it uses), every later one with the last frame before its group.
        if (f == 0) Put_Chunk(parts, book_packed[0] ? "CBFZ" : "CBF0", book_data[0]);
        // Without parts, the next group's codebook goes out whole in the last frame of this one.
        // The last group has no successor to send.
        if (spec.CodebookParts == 0 && in_group == spec.GroupLength - 1 && group + 1 < groups) {
            Put_Chunk(parts, book_packed[size_t(group + 1)] ? "CBFZ" : "CBF0", book_data[size_t(group + 1)]);
        }
        // With groups of 8 and 4 parts, the parts travel in frames 4 to 7 of the group.
        const int first_part_frame = spec.GroupLength - spec.CodebookParts;
        const int last_frame_of_group = std::min(spec.GroupLength, int(frames.size()) - group * spec.GroupLength);
        if (spec.CodebookParts > 0 && group + 1 < groups && in_group >= first_part_frame &&
            last_frame_of_group == spec.GroupLength) {
            const Bytes& next = book_data[size_t(group + 1)];
            // Rounded up and then made even, so that only the last piece with data can need a pad
            // byte, which would otherwise fall inside the joined codebook. 1,001 bytes in 4 parts
            // give 252, 252, 252 and 245.
            size_t part_size = (next.size() + size_t(spec.CodebookParts) - 1) / size_t(spec.CodebookParts);
            part_size = (part_size + 1) & ~size_t(1);
            // Both ends are held to the codebook's size. A very small codebook leaves its later
            // parts empty, but their chunks are still written, so the number of parts stays the
            // same.
            size_t from = std::min(next.size(), size_t(in_group - first_part_frame) * part_size);
            size_t to = std::min(next.size(), from + part_size);
            // The parts are slices of the coded form: a compressed codebook can be unpacked only
            // after all its parts have been joined.
            Put_Chunk(parts, book_packed[size_t(group + 1)] ? "CBPZ" : "CBP0", Bytes(next.begin() + long(from), next.begin() + long(to)));
        }
        if (!frames[f].Palette.empty()) {
            if (frames[f].Palette.size() != 768) {
                Fail(error, "a palette is 768 bytes");
                return {};
            }
            // Remembered for the frame index, which flags the frames that bring a palette.
            has_palette[f] = true;
            Bytes packed;
            bool z = spec.Compress && Pack(frames[f].Palette, packed);
            Put_Chunk(parts, z ? "CPLZ" : "CPL0", z ? packed : frames[f].Palette);
        }
        // Pointers lie in two planes, all low bytes and then all high bytes. Entry 0x0123 of block
        // i puts 0x23 at i and 0x01 at blocks + i.
        Bytes pointers(size_t(blocks) * 2);
        const Codebook& book = books[size_t(group)];
        for (int by = 0; by < rows; ++by) {
            for (int bx = 0; bx < columns; ++bx) {
                auto block = Block_At(spec, frames[f].Pixels, bx, by);
                int i = by * columns + bx;
                if (Is_Solid(block, entry_size)) {
                    // For a solid block the low plane holds the colour and the high plane the
                    // marker.
                    pointers[size_t(i)] = block[0];
                    pointers[size_t(blocks + i)] = uint8_t(marker);
                } else {
                    // The first pass stored every block that is not solid, so the lookup finds it;
                    // at() would throw if the passes ever disagreed.
                    int entry = book.Index.at(block);
                    pointers[size_t(i)] = uint8_t(entry);
                    pointers[size_t(blocks + i)] = uint8_t(entry >> 8);
                }
            }
        }
        Bytes packed;
        bool z = spec.Compress && Pack(pointers, packed);
        // Compressed pointers that stand alone mark the first frame of a group by their own id.
        // Inside a wrapper that mark is on the wrapper, VQFK or VQFR, so the pointers use the
        // ordinary id.
        const char* pointer_id = z ? ((key && !spec.Nested) ? "VPTK" : "VPTZ") : "VPT0";
        Put_Chunk(parts, pointer_id, z ? packed : pointers);
        if (spec.Nested) {
            Put_Chunk(out, key ? "VQFK" : "VQFR", parts);
        } else {
            out.insert(out.end(), parts.begin(), parts.end());
        }
    }

    Bytes header;
    Put_Little16(header, 2);
    Put_Little16(header, spec.Sound ? 1 : 0);
    Put_Little16(header, uint32_t(frames.size()));
    Put_Little16(header, uint32_t(spec.Width));
    Put_Little16(header, uint32_t(spec.Height));
    header.push_back(4);
    header.push_back(uint8_t(spec.BlockHeight));
    header.push_back(uint8_t(spec.FrameRate));
    header.push_back(uint8_t(spec.CodebookParts));
    Put_Little16(header, 0);
    Put_Little16(header, uint32_t(largest));
    // Zeros fill the header up to byte 24, where the sound fields begin, and later to its full 42
    // bytes. The index offsets below count on that length.
    header.resize(24, 0);
    Put_Little16(header, uint32_t(spec.Rate));
    header.push_back(1);
    header.push_back(uint8_t(spec.Bits));
    header.resize(42, 0);

    const size_t index_size = frames.size() * 4;
    // The file id and type take 12 bytes, the header chunk 8 + 42 and the index chunk 8 plus its
    // data. With 45 frames the first frame starts at 250, and the index stores 125.
    size_t offset = 12 + 8 + 42 + 8 + index_size;
    Bytes index;
    for (size_t f = 0; f < frames.size(); ++f) {
        // Offsets are stored halved, which loses nothing as chunks have even lengths. The low 28
        // bits hold the offset and bit 30 tells that the frame has a palette.
        Put_Little32(index, uint32_t((offset / 2) & 0x0FFFFFFF) | (has_palette[f] ? 0x40000000u : 0));
        offset += frame_chunks[f].size();
    }

    Bytes file;
    Put_Id(file, "FORM");
    // Holds the place of the total size, which is filled in once the file is complete.
    Put_Big32(file, 0);
    Put_Id(file, "TVQA");
    Put_Chunk(file, "VQHD", header);
    Put_Chunk(file, "FINF", index);
    for (const Bytes& chunk : frame_chunks) file.insert(file.end(), chunk.begin(), chunk.end());
    // The size leaves out the id and the size field itself, hence the 8.
    uint32_t form_size = uint32_t(file.size() - 8);
    for (int i = 0; i < 4; ++i) file[size_t(4 + i)] = uint8_t(form_size >> (24 - 8 * i));
    return file;
}

namespace {

// Draws text of the 5x7 glyphs at a whole-block position, each glyph pixel
// a square of the scale, clipped to the frame.
void Draw_Glyph_Text(MovieFrameImage& frame, const MovieSpec& spec, const char* text, int left, int top, int scale,
                     uint8_t colour)
{
    for (int c = 0; text[c] != '\0'; ++c) {
        int code = static_cast<unsigned char>(text[c]);
        // A character without a glyph draws nothing but still takes up its width, because the
        // position comes from the index c.
        if (code < GLYPH_FIRST || code >= GLYPH_FIRST + GLYPH_COUNT) continue;
        const uint8_t* glyph = Glyphs5x7[code - GLYPH_FIRST];
        for (int gy = 0; gy < 7; ++gy) {
            for (int gx = 0; gx < 5; ++gx) {
                if (!(glyph[gy] & (0x10 >> gx))) continue;
                for (int y = 0; y < scale; ++y) {
                    for (int x = 0; x < scale; ++x) {
                        // Each character is 6 columns wide, five of glyph and one of gap.
                        int px = left + (c * 6 + gx) * scale + x;
                        int py = top + gy * scale + y;
                        if (px >= 0 && px < spec.Width && py >= 0 && py < spec.Height) {
                            frame.Pixels[size_t(py) * size_t(spec.Width) + size_t(px)] = colour;
                        }
                    }
                }
            }
        }
    }
}

// The gap after the last character is included: 9 characters at scale 2 give 108 pixels.
int Glyph_Text_Width(const char* text, int scale)
{
    return int(std::strlen(text)) * 6 * scale;
}

// A value of the map's ground that changes smoothly over the cells: the
// sum of a few waves whose phases the seed picks.
int Ground_Level(int x, int y, uint32_t seed)
{
    // The same seed gives the same ground in each frame, which is what lets the zoom show one map
    // at several sizes.
    double a = (seed % 7) * 0.9;
    double b = (seed % 11) * 0.6;
    double v = std::sin(x * 0.21 + a) + std::sin(y * 0.17 + b) + 0.6 * std::sin((x + y) * 0.11 + a * b);
    // The waves add up to between -2.6 and 2.6, so the level lies between 0 and 52. The colour
    // limits in Campaign_Movie_Frames are set for that range.
    return int((v + 2.6) * 10.0);
}

// The campaign movie palette: black, eight greens of the land, four blues
// of the water, three browns of the roads and hills, the gold of the
// lettering, white and the marker's red.
std::vector<uint8_t> Campaign_Palette(bool soviet)
{
    // Components run from 0 to 63, and entries that are not set stay black.
    std::vector<uint8_t> p(768, 0);
    auto set = [&](int i, int r, int g, int b) {
        p[size_t(3 * i)] = uint8_t(r);
        p[size_t(3 * i + 1)] = uint8_t(g);
        p[size_t(3 * i + 2)] = uint8_t(b);
    };
    for (int i = 0; i < 8; ++i) set(1 + i, 6 + i * 2, 18 + i * 4, 6 + i);
    for (int i = 0; i < 4; ++i) set(9 + i, 4 + i * 2, 10 + i * 4, 30 + i * 8);
    for (int i = 0; i < 3; ++i) set(13 + i, 28 + i * 8, 20 + i * 6, 10 + i * 4);
    set(16, 63, 50, 16);
    set(17, 63, 63, 63);
    set(18, soviet ? 63 : 20, soviet ? 12 : 30, soviet ? 8 : 63);
    set(19, 8, 8, 12);
    return p;
}

}  // namespace

MovieSpec Logo_Movie_Spec()
{
    MovieSpec spec;
    spec.Width = 640;
    spec.Height = 400;
    spec.BlockHeight = 2;
    spec.FrameRate = 15;
    spec.GroupLength = 8;
    spec.CodebookParts = 4;
    spec.Sound = true;
    spec.Coding = SoundCoding::IMA;
    spec.Rate = 22050;
    spec.Bits = 16;
    spec.Pcm = Synth_Chord({220.0, 277.2, 329.6, 440.0}, 3.0, spec.Rate, 8000);
    spec.LeadFrames = 8;
    return spec;
}

// The logo: the name in gold letters sliding in over bands of blue, a
// shaded gold ball rolling along below, the palette fading in over the first
// frames.
std::vector<MovieFrameImage> Logo_Movie_Frames(const MovieSpec& spec, int count)
{
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 64; ++i) {
        palette[size_t(3 * (1 + i) + 2)] = uint8_t(std::min(63, 8 + i));  // blues 1..64
        palette[size_t(3 * (1 + i) + 1)] = uint8_t(i / 3);
        palette[size_t(3 * (80 + i) + 0)] = uint8_t(std::min(63, 20 + i));  // golds 80..143
        palette[size_t(3 * (80 + i) + 1)] = uint8_t(std::min(63, 10 + i * 3 / 4));
        palette[size_t(3 * (80 + i) + 2)] = uint8_t(i / 4);
    }
    const int fade_frames = std::min(10, count);
    const char* name = "VANTREL";
    // A width of 640 gives a scale of 8, and the seven letters take 7 * 6 * 8 = 336 pixels.
    const int scale = spec.Width / 80;
    const int text_width = 7 * 6 * scale;
    const int text_y = spec.Height / 3;
    const int radius = spec.Height / 10;

    std::vector<MovieFrameImage> frames(static_cast<size_t>(count));
    for (int f = 0; f < count; ++f) {
        MovieFrameImage& frame = frames[size_t(f)];
        frame.Pixels.assign(size_t(spec.Width) * size_t(spec.Height), 0);
        for (int y = 0; y < spec.Height; ++y) {
            // Bands are 8 rows high. At a height of 400 they use colours 1 to 50, within the
            // blues.
            uint8_t band = uint8_t(1 + (y / 8) * 50 / (spec.Height / 8));
            std::memset(frame.Pixels.data() + size_t(y) * size_t(spec.Width), band, size_t(spec.Width));
        }
        // The text moves 2 pixels a frame and stops just short of the centre. With 45 frames it
        // goes from 62 to 150, where the centre would be 152.
        int text_x = (spec.Width - text_width) / 2 - 2 * count + 2 * f;
        Draw_Glyph_Text(frame, spec, name, text_x, text_y, scale, 120);
        // The ball moves by whole blocks, so its blocks repeat from frame to
        // frame and the codebook stays small.
        int cx = spec.Width / 6 + f * 8;
        int cy = spec.Height * 3 / 4;
        for (int y = -radius; y <= radius; ++y) {
            for (int x = -radius; x <= radius; ++x) {
                int d2 = x * x + y * y;
                if (d2 > radius * radius) continue;
                int px = cx + x;
                int py = cy + y;
                if (px < 0 || px >= spec.Width || py < 0 || py >= spec.Height) continue;
                // The shade falls from 8 in the middle to 1 at the rim, which selects colours 128
                // down to 86 among the golds. The added 1 in the divisor keeps the rim from
                // reaching 0.
                int shade = 8 - (d2 * 8) / (radius * radius + 1);
                frame.Pixels[size_t(py) * size_t(spec.Width) + size_t(px)] = uint8_t(80 + shade * 6);
            }
        }
        // Ten frames raise the palette by tenths to full strength. Later frames bring none, so the
        // last one stays in force.
        if (f < fade_frames) {
            frame.Palette = palette;
            for (uint8_t& component : frame.Palette) component = uint8_t(component * (f + 1) / fade_frames);
        }
    }
    return frames;
}


// A campaign movie: the map of the campaign zooming in on the mission's
// place in whole-block steps, a marker blinking there, and two lines of
// title sliding in from the sides over a dark band. Everything lies on the
// block grid, so most blocks are solid and the codebooks stay small.
std::vector<MovieFrameImage> Campaign_Movie_Frames(const MovieSpec& spec, const CampaignMovie& movie, int count)
{
    std::vector<uint8_t> palette = Campaign_Palette(movie.Soviet);
    // count has to be at least 4: below that fade is 0, no frame gets a palette, and Write_Movie
    // refuses the first frame.
    const int fade = std::min(6, count / 4);
    const int zooms = 4;
    std::vector<MovieFrameImage> frames(static_cast<size_t>(count));
    for (int f = 0; f < count; ++f) {
        MovieFrameImage& frame = frames[size_t(f)];
        frame.Pixels.assign(size_t(spec.Width) * size_t(spec.Height), 0);
        // Cells of 4, 8, 12 then 16 pixels, the target cell kept at the
        // middle of the picture.
        int cell = 4 * (1 + std::min(zooms - 1, f * zooms / std::max(1, count * 2 / 3)));
        // The seed places the target in columns 20 to 42 and rows 16 to 32 of the ground.
        int target_x = int(movie.Seed % 23) + 20;
        int target_y = int(movie.Seed % 17) + 16;
        int origin_x = spec.Width / 2 - target_x * cell;
        int origin_y = spec.Height / 2 - target_y * cell;
        for (int y = 0; y < spec.Height; ++y) {
            // Division in C++ rounds towards zero, which would make cell 0 twice as wide around
            // the origin. This rounds down instead: with cells of 4, offsets -1 to -4 give -1, and
            // -5 gives -2.
            int cy = (y - origin_y) >= 0 ? (y - origin_y) / cell : -1 - (origin_y - y - 1) / cell;
            uint8_t* row = frame.Pixels.data() + size_t(y) * size_t(spec.Width);
            for (int x = 0; x < spec.Width; ++x) {
                int cx = (x - origin_x) >= 0 ? (x - origin_x) / cell : -1 - (origin_x - x - 1) / cell;
                int level = Ground_Level(cx, cy, movie.Seed);
                uint8_t colour;
                // Levels up to 10 take the darkest water and 11 to 13 the lighter ones. Above 44
                // come the browns 13 to 15, and 14 to 44 spread over the greens 1 to 8.
                if (level < 14) colour = uint8_t(9 + std::max(0, level - 10));
                else if (level > 44) colour = uint8_t(13 + std::min(2, (level - 45) / 3));
                else colour = uint8_t(1 + (level - 14) * 8 / 31);
                row[x] = colour;
            }
        }
        // The marker: a square of the side's colour on the target cell,
        // shown every other four frames.
        if ((f / 4) % 2 == 0) {
            for (int y = 0; y < cell; ++y) {
                for (int x = 0; x < cell; ++x) {
                    int px = origin_x + target_x * cell + x;
                    int py = origin_y + target_y * cell + y;
                    if (px >= 0 && px < spec.Width && py >= 0 && py < spec.Height) {
                        frame.Pixels[size_t(py) * size_t(spec.Width) + size_t(px)] = 18;
                    }
                }
            }
        }
        // The band and the two lines, each sliding 8 pixels a frame until
        // it stands centred.
        const int band_top = spec.Height - 56;
        // On a picture 200 rows high the band covers rows 144 to 187. It is drawn after the map
        // and the marker so that it lies over both.
        for (int y = band_top; y < band_top + 44; ++y) {
            std::memset(frame.Pixels.data() + size_t(y) * size_t(spec.Width), 19, size_t(spec.Width));
        }
        int top_width = Glyph_Text_Width(movie.Title, 2);
        int bottom_width = Glyph_Text_Width(movie.Subtitle, 2);
        // The division and multiplication by 4 bring the resting place onto a block edge. A title
        // 108 pixels wide starts at -108 and reaches 104 in frame 27, where min holds it; max does
        // the same for the line from the right.
        int top_x = std::min((spec.Width - top_width) / 2 / 4 * 4, -top_width + 8 * f);
        int bottom_x = std::max((spec.Width - bottom_width) / 2 / 4 * 4, spec.Width - 8 * f);
        Draw_Glyph_Text(frame, spec, movie.Title, top_x, band_top + 6, 2, 16);
        Draw_Glyph_Text(frame, spec, movie.Subtitle, bottom_x, band_top + 24, 2, 17);
        if (f < fade || f >= count - fade) {
            // With a fade of 6 the steps go from 1/7 to 6/7 at the start and back down to 1/7 at
            // the end. The frames between carry no palette and keep the last one.
            int step = f < fade ? f + 1 : count - f;
            frame.Palette = palette;
            for (uint8_t& component : frame.Palette) component = uint8_t(component * step / (fade + 1));
        }
    }
    return frames;
}

MovieSpec Campaign_Movie_Spec(const CampaignMovie& movie, int frames)
{
    // 320 by 200, two-row blocks, 15 frames a second, IMA sound at 22 kHz:
    // the defaults of the format.
    MovieSpec spec;
    spec.Sound = true;
    // The seed picks one of five root notes: seed 11 gives 110 * 1.125 = 123.75 Hz.
    double root = 110.0 * (1.0 + double(movie.Seed % 5) / 8.0);
    // The middle note makes a minor chord at 1.2 times the root and a major one at 1.25.
    std::vector<double> chord = movie.Soviet ? std::vector<double>{root, root * 1.2, root * 1.5}
                                             : std::vector<double>{root, root * 1.25, root * 1.5};
    spec.Pcm = Synth_Chord(chord, double(frames) / spec.FrameRate, spec.Rate, 6000);
    return spec;
}

// The movies the campaign files and the menus name: the prolog of the
// intro, and each first mission's opening, won and lost movie.
const std::vector<CampaignMovie>& Campaign_Movies()
{
    static const std::vector<CampaignMovie> movies = {
        {"PROLOG", "VANTREL", "THE WAR FOR THE SHORE", false, 3, 90},
        {"ALLY1", "MISSION 1", "LANDFALL", false, 11, 36},
        {"ALLY2", "LANDFALL", "MISSION ACCOMPLISHED", false, 12, 30},
        {"ALLY4", "LANDFALL", "MISSION FAILED", false, 13, 30},
        {"SOVIET1", "MISSION 1", "IRON SHORE", true, 21, 36},
        {"SOVIET2", "IRON SHORE", "MISSION ACCOMPLISHED", true, 22, 30},
        {"SOVIET3", "IRON SHORE", "MISSION FAILED", true, 23, 30},
    };
    return movies;
}

// Stops at the first movie that fails to encode or to be written; the ones before it stay in the
// directory.
bool Write_Movie_Files(const std::string& directory)
{
    MovieSpec spec = Logo_Movie_Spec();
    std::string error;
    Bytes movie = Write_Movie(spec, Logo_Movie_Frames(spec, 45), &error);
    // A finished movie has at least its headers, so an empty result can only mean failure.
    if (movie.empty()) {
        std::fprintf(stderr, "datakit: ENGLISH.VQA: %s\n", error.c_str());
        return false;
    }
    if (!Write_File(directory + "/ENGLISH.VQA", movie)) return false;
    for (const CampaignMovie& campaign : Campaign_Movies()) {
        MovieSpec campaign_spec = Campaign_Movie_Spec(campaign, campaign.Frames);
        // The same frame count goes to the spec and to the drawing, so the chord lasts as long as
        // the pictures.
        Bytes bytes = Write_Movie(campaign_spec, Campaign_Movie_Frames(campaign_spec, campaign, campaign.Frames), &error);
        if (bytes.empty()) {
            std::fprintf(stderr, "datakit: %s.VQA: %s\n", campaign.Name, error.c_str());
            return false;
        }
        if (!Write_File(directory + "/" + campaign.Name + ".VQA", bytes)) return false;
    }
    return true;
}

}  // namespace datakit
