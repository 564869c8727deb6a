// Movies for the data set: a writer of the movie format the player reads
// (frames coded as blocks from a codebook, palettes, a sound track in
// frame-sized chunks) and the short movies of the data set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datakit/sounds.h"

namespace datakit {

struct MovieFrameImage {
    std::vector<uint8_t> Pixels;   // width x height, row by row
    std::vector<uint8_t> Palette;  // 768 bytes of 6-bit components, or empty: no palette change
};

struct MovieSpec {
    int Width = 320;       // a multiple of 4
    int Height = 200;      // a multiple of the block height
    int BlockHeight = 2;   // 2 or 4
    int FrameRate = 15;
    bool Compress = true;  // LCW-compressed codebooks, palettes and pointers
    bool Nested = true;    // each frame's parts inside one "VQFR" ("VQFK" for key frames)
    // Frames that share one codebook; each group starts with a key frame.
    int GroupLength = 8;
    // 0: each group's codebook comes whole in its first frame; n: the next
    // group's codebook comes in n parts over the last n frames of the group
    // before it (the first group's still comes whole).
    int CodebookParts = 0;

    bool Sound = false;
    SoundCoding Coding = SoundCoding::IMA;  // Delta needs 8-bit sound
    int Rate = 22050;
    int Bits = 16;
    // Mono 16-bit samples (turned into 8-bit when Bits is 8).
    std::vector<int16_t> Pcm;
    // The first sound chunk carries this many frames of sound, so that the
    // sound runs ahead of the pictures.
    int LeadFrames = 8;
};

// The whole movie file; empty, with the reason in error, when the frames do
// not fit the format (too many different blocks for one codebook, sizes
// that are not whole blocks, a first frame without a palette).
std::vector<uint8_t> Write_Movie(const MovieSpec& spec, const std::vector<MovieFrameImage>& frames,
                                 std::string* error = nullptr);

// The movies of the data set, drawn and synthesised here.
MovieSpec Logo_Movie_Spec();
std::vector<MovieFrameImage> Logo_Movie_Frames(const MovieSpec& spec, int frames);

// A movie of the campaign: its file's base name, its two title lines, the
// side whose colours it takes, the seed of its map and its length.
struct CampaignMovie {
    const char* Name;
    const char* Title;
    const char* Subtitle;
    bool Soviet;
    uint32_t Seed;
    int Frames;
};
const std::vector<CampaignMovie>& Campaign_Movies();
MovieSpec Campaign_Movie_Spec(const CampaignMovie& movie, int frames);
std::vector<MovieFrameImage> Campaign_Movie_Frames(const MovieSpec& spec, const CampaignMovie& movie, int count);

// Writes the data set's movies ("ENGLISH.VQA", the logo movie) into the
// directory.
bool Write_Movie_Files(const std::string& directory);

}  // namespace datakit
