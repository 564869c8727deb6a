/*
 * Encodes generated samples with the sound writer and measures how far the decoded result strays,
 * then decodes sounds from the data set's archives and looks up which archive holds the files the
 * game's tables name. Both halves decode through Decode_File, which walks the chain of blocks and
 * fills the caller's header on the way. The archive tests rely on a fixture that moves the process
 * into the data directory and keeps the archives open until the test ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "library/mix.h"
#include "library/sounddec.h"
#include "model/qvfile.h"
#include "shell/soundfx.h"
#include "shell/speech.h"
#include "shell/theme.h"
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
    // EXPECT and not ASSERT in here: ASSERT leaves with a bare return, which does not compile in a
    // function that returns a value.
    EXPECT_TRUE(Read_Sample_Header(file.data(), static_cast<int32_t>(file.size()), header));
    EXPECT_EQ(header.Size + SAMPLE_HEADER_SIZE, file.size());
    if (header.Compression == SOUND_DELTA_ADPCM || header.Compression == SOUND_IMA_ADPCM) {
        size_t at = SAMPLE_HEADER_SIZE;
        while (at < file.size()) {
            EXPECT_LE(at + 8, file.size());
            // A block opens with 8 bytes; the first two words, low byte first, are its packed and
            // its unpacked size. Packed bytes 00 02 read as 512, so the next block starts 520
            // bytes on.
            uint16_t packed = static_cast<uint16_t>(file[at] | (file[at + 1] << 8));
            uint16_t pcm = static_cast<uint16_t>(file[at + 2] | (file[at + 3] << 8));
            EXPECT_LE(packed, SOUND_SCRATCH_SIZE);
            bool last = at + 8 + packed == file.size();
            // Blocks before the last must divide 8 KB evenly: 1024 fits 8 times, while 3000 would
            // leave 2192 over. The last one holds whatever remains.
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
    // The loop runs over a and indexes b with it, so b must be at least as long and a must not be
    // empty. The callers assert the sizes first.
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
    // Two bytes for one 16-bit sample. A wrong length has to stop the test here, since the
    // comparison below indexes both arrays.
    ASSERT_EQ(decoded.size(), pcm.size() * 2);
    EXPECT_EQ(header.UncompressedSize, decoded.size());
    std::vector<int16_t> samples = Samples_Of(decoded);
    EXPECT_LT(Rms_Error(samples, pcm), 700.0);  // about 26 dB below the signal, as IMA goes

    // The same in stereo, the channels kept apart.
    std::vector<int16_t> stereo;
    for (int16_t s : pcm) {
        stereo.push_back(s);
        // The right channel is the left one inverted at half volume, 20000 against -10000, so
        // swapped or mixed channels would show as a large error.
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
    // The delta coder yields unsigned 8-bit samples, so the source is brought to that range: 20000
    // >> 8 is 78, and 78 + 128 gives 206.
    for (size_t i = 0; i < pcm.size(); ++i) sum += std::pow(decoded[i] - ((pcm[i] >> 8) + 128), 2);
    EXPECT_LT(std::sqrt(sum / pcm.size()), 2.0);
    EXPECT_LT(file.size(), pcm.size());  // it does compress
}

// The data set's archives open as the game has them: a file is read through
// the game's file class, from the disk or from the archive that holds it.
class DataSetSounds : public testing::Test {
protected:
    void SetUp() override
    {
        // Saved before anything can fail: gtest calls TearDown even after a failed ASSERT in
        // SetUp, and TearDown goes back to this path.
        Old = std::filesystem::current_path();
        std::filesystem::current_path(testsupport::Data_Dir());
        for (const char* name : {"MAIN.MIX", "SOUNDS.MIX", "SPEECH.MIX", "SCORES.MIX"}) {
            Archives.push_back(std::make_unique<MixArchiveClass>(name, nullptr));
            ASSERT_TRUE(Archives.back()->Is_Listed()) << name;
        }
    }
    void TearDown() override
    {
        // The reverse of SetUp: the archives go while the data directory is still the current one.
        Archives.clear();
        std::filesystem::current_path(Old);
    }
    // Each named file decodes to a real sound.
    static void Expect_Sounds(std::initializer_list<std::string> names)
    {
        // A failed ASSERT leaves this helper and not the calling test: the rest of the list is
        // skipped, but the caller runs on.
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            QVFileClass file(name.c_str());
            ASSERT_TRUE(file.Exists());
            Bytes data(size_t(file.Size()));
            ASSERT_TRUE(file.Open(READ));
            ASSERT_EQ(file.Read(data.data(), int(data.size())), int(data.size()));
            file.Close();
            SampleHeader header{};
            Bytes decoded = Decode_File(data, header);
            EXPECT_EQ(decoded.size(), header.UncompressedSize);
            EXPECT_GT(decoded.size(), 1000u);
        }
    }
    // The archive of the main archive's that holds the file.
    static std::string Holder(const char* name)
    {
        MixArchiveClass* archive = nullptr;
        if (!MixArchiveClass::Locate(name, nullptr, &archive)) return "";
        std::string path = archive->Get_Filename();
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare "MAIN.MIX"
        // is returned whole.
        return path.substr(path.find_last_of('/') + 1);
    }
    std::filesystem::path Old;
    std::vector<std::unique_ptr<MixArchiveClass>> Archives;
};

TEST_F(DataSetSounds, StartUpAndTheMenusHaveTheirSounds)
{
    Expect_Sounds({"INTRO.AUD", "CRUS226M.AUD", "BIGF226M.AUD", "MAP.AUD", "SCORE.AUD", "KVBEEP1.AUD", "KVMENU1.AUD",
                   "BEEPSLCT.AUD", "BRIEFING.AUD", "MISNWON1.AUD"});
}

TEST_F(DataSetSounds, EveryRowOfTheGamesTablesHasItsFileInItsArchive)
{
    char name[32];
    for (int effect = 0; effect < VOC_COUNT; ++effect) {
        if (std::string(SoundEffects[effect].Name) == "none") continue;
        for (int variation : {-1, -2, 1, 2}) {
            // The buffer is shared by all rounds, so a failed call must end the test before Holder
            // reads an old or unset name.
            ASSERT_TRUE(Sound_Effect_File_Name(effect, variation, name, sizeof name));
            EXPECT_EQ(Holder(name), "SOUNDS.MIX") << name;
        }
    }
    for (int speech = 0; speech < VOX_COUNT; ++speech) {
        if (std::string(Speech_Name(speech)) == "none") continue;
        std::snprintf(name, sizeof name, "%s.AUD", Speech_Name(speech));
        EXPECT_EQ(Holder(name), "SPEECH.MIX") << name;
    }
    // No row is skipped as "none" here: each theme number needs a file.
    for (int theme = 0; theme < THEME_COUNT; ++theme) {
        EXPECT_EQ(Holder(ThemePlayer.Audio_File_Name(theme)), "SCORES.MIX") << theme;
    }
    Expect_Sounds({"ACKNO.V00", "VEHIC1.V03", "SCOLDY1.AUD", "UNITLST1.AUD", "NAVYLST1.AUD", "UNITSLD1.AUD",
                   "CASHTURN.AUD", "DOGW5.AUD", "LOAD1.AUD", "VECTOR1A.AUD"});
}

}  // namespace
