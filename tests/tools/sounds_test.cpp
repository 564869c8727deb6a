#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>

#include "library/sounddec.h"
#include "tests/library/ima_vectors.h"
#include "tests/library/sound_support.h"
#include "tests/support/testsupport.h"
#include "tools/datakit/sounds.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Decodes a whole sound file the way the player does, 8 KB at a time, and
// checks its block layout on the way.
Bytes Decode_File(const Bytes& file, SampleHeader& header)
{
    EXPECT_TRUE(Read_Sample_Header(file.data(), static_cast<int32_t>(file.size()), header));
    EXPECT_EQ(header.Size + SAMPLE_HEADER_SIZE, file.size());
    if (header.Compression == SOUND_DELTA_ADPCM || header.Compression == SOUND_IMA_ADPCM) {
        size_t at = SAMPLE_HEADER_SIZE;
        while (at < file.size()) {
            EXPECT_LE(at + 8, file.size());
            uint16_t packed = static_cast<uint16_t>(file[at] | (file[at + 1] << 8));
            uint16_t pcm = static_cast<uint16_t>(file[at + 2] | (file[at + 3] << 8));
            EXPECT_LE(packed, SOUND_SCRATCH_SIZE);
            bool last = at + 8 + packed == file.size();
            if (!last) {
                EXPECT_EQ(8192 % pcm, 0) << "block of " << pcm;
            }
            at += 8 + packed;
        }
    }
    return Decode_Sound_File(file, header);
}

double Rms_Error(const std::vector<int16_t>& a, const std::vector<int16_t>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::pow(a[i] - b[i], 2);
    return std::sqrt(sum / a.size());
}

TEST(SoundWriter, ImaFilesDecodeCloseToTheirSource)
{
    std::vector<int16_t> pcm = datakit::Synth_Sweep(200, 3000, 1.0, 22050, 20000);
    datakit::SoundFormat format;
    SampleHeader header{};
    Bytes decoded = Decode_File(datakit::Make_Sound(pcm, format), header);
    ASSERT_EQ(decoded.size(), pcm.size() * 2);
    EXPECT_EQ(header.UncompressedSize, decoded.size());
    std::vector<int16_t> samples = Samples_Of(decoded);
    EXPECT_LT(Rms_Error(samples, pcm), 700.0);  // about 26 dB below the signal, as IMA goes

    // The same in stereo, the channels kept apart.
    std::vector<int16_t> stereo;
    for (int16_t s : pcm) {
        stereo.push_back(s);
        stereo.push_back(static_cast<int16_t>(-s / 2));
    }
    format.Stereo = true;
    decoded = Decode_File(datakit::Make_Sound(stereo, format), header);
    ASSERT_EQ(decoded.size(), stereo.size() * 2);
    std::vector<int16_t> back = Samples_Of(decoded);
    EXPECT_LT(Rms_Error(back, stereo), 700.0);
}

TEST(SoundWriter, DeltaFilesDecodeCloseToTheirSource)
{
    // Slow and fast changes, silence and noise: every command of the coder.
    std::vector<int16_t> pcm = datakit::Synth_Sweep(50, 4000, 0.5, 22050, 20000);
    pcm.resize(pcm.size() + 3000, 0);
    std::vector<int16_t> noise = datakit::Synth_Noise(0.3, 22050, 1, 20000, 2.0);
    pcm.insert(pcm.end(), noise.begin(), noise.end());
    datakit::SoundFormat format;
    format.Coding = datakit::SoundCoding::Delta;
    format.BlockBytes = 1024;
    SampleHeader header{};
    Bytes file = datakit::Make_Sound(pcm, format);
    Bytes decoded = Decode_File(file, header);
    EXPECT_EQ(header.Flags & SAMPLE_16BIT, 0);
    ASSERT_EQ(decoded.size(), pcm.size());
    double sum = 0.0;
    for (size_t i = 0; i < pcm.size(); ++i) sum += std::pow(decoded[i] - ((pcm[i] >> 8) + 128), 2);
    EXPECT_LT(std::sqrt(sum / pcm.size()), 2.0);
    EXPECT_LT(file.size(), pcm.size());  // it does compress
}

// Each named file of the data set decodes to a real sound.
void Expect_Sounds_In_Data_Set(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::ifstream in(testsupport::Data_Dir() + "/" + name, std::ios::binary);
        ASSERT_TRUE(in.good());
        Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SampleHeader header{};
        Bytes decoded = Decode_File(file, header);
        EXPECT_EQ(decoded.size(), header.UncompressedSize);
        EXPECT_GT(decoded.size(), 1000u);
    }
}

TEST(SoundWriter, TheDataSetHoldsTheSoundsOfStartUpAndTheMenus)
{
    Expect_Sounds_In_Data_Set({"INTRO.AUD", "CRUS226M.AUD", "BIGF226M.AUD", "MAP.AUD", "SCORE.AUD", "KVBEEP1.AUD",
                               "KVMENU1.AUD", "BEEPSLCT.AUD", "BRIEFING.AUD", "MISNWON1.AUD"});
}

TEST(SoundWriter, TheDataSetHoldsTheVehiclesVoicesAndTheirLossAndSale)
{
    Expect_Sounds_In_Data_Set({"VEHIC1.AUD", "YESSIR1.AUD", "AWAIT1.AUD", "MOVOUT1.AUD", "ACKNO.AUD", "AFFIRM1.AUD",
                               "SCOLDY1.AUD", "UNITLST1.AUD", "NAVYLST1.AUD", "UNITSLD1.AUD", "CASHTURN.AUD"});
}

}  // namespace
