/*
 * Builds archives with the data kit's writer, puts them on disk in a scratch directory and checks
 * what the archive class makes of them. The fixture owns the open archives, while lookups go
 * through static calls that search the archives opened so far, so the order of opening and closing
 * decides which one answers. Members are read back through ArchiveFileClass by plain name, from
 * disk or, after Cache(), from memory. The expected offsets are spelled out as sums of the layout:
 * an optional 4-byte flag word, a 6-byte header, 12 bytes per index entry, then the body.
 */
#include "library/mix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "library/archfile.h"
#include "library/base64.h"
#include "library/pubkey.h"
#include "library/rndstraw.h"
#include "support/testsupport.h"
#include "tools/datakit/archkey.h"
#include "tools/datakit/mixwriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text_Bytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Each test runs in a fresh directory of its own, where the archives are
// written and opened by plain name; the archives it opens go when it ends.
class MixArchive : public ::testing::Test {
protected:
    // The old directory must be noted before the change, since TearDown goes back to it.
    void SetUp() override
    {
        Old = std::filesystem::current_path();
        std::filesystem::current_path(Dir.Path());
    }
    void TearDown() override
    {
        // Archives go first, while their directory is still current. One left open would go on
        // answering the static lookups made by the next test.
        Open.clear();
        std::filesystem::current_path(Old);
    }
    // An existing file of the same name is replaced whole. A failed ASSERT in this helper leaves
    // the helper but not the test that called it.
    void Write(const std::string& name, const Bytes& bytes)
    {
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << name;
    }
    void Write_Mix(const std::string& name, const std::vector<datakit::MixMember>& members, bool digest)
    {
        auto bytes = datakit::Build_Mix(members, digest);
        ASSERT_TRUE(bytes);
        Write(name, *bytes);
    }
    // The returned pointer is borrowed: Open owns the archive. It stays valid while more archives
    // are added, because the vector holds pointers and not the objects, and dies with Open.clear()
    // or an erase.
    MixArchiveClass* Open_Archive(const char* name, const PublicKeyClass* key = nullptr)
    {
        Open.push_back(std::make_unique<MixArchiveClass>(name, key));
        return Open.back().get();
    }
    // Reads without an explicit Open call. The string is first made as long as the file claims to
    // be and then cut to what was read, so a failed read gives an empty string and a short one
    // leaves no trailing zeros.
    static std::string Read_Member(const char* name)
    {
        ArchiveFileClass file(name);
        std::string text(file.Size(), '\0');
        int got = file.Read(text.data(), static_cast<int>(text.size()));
        text.resize(got > 0 ? got : 0);
        return text;
    }

    testsupport::TempDir Dir;
    std::filesystem::path Old;
    std::vector<std::unique_ptr<MixArchiveClass>> Open;
};

TEST_F(MixArchive, PlainArchiveServesItsFilesFromDiskAndFromMemory)
{
    Write_Mix("ONE.MIX", {{"RULES.INI", Text_Bytes("[General]\r\n")}, {"VANTREL.ENG", Text_Bytes("texts")}}, false);
    MixArchiveClass* mix = Open_Archive("ONE.MIX");
    ASSERT_TRUE(mix->Is_Listed());
    EXPECT_EQ(mix->Get_Count(), 2);
    // A plain archive starts with a 6-byte header and then has two index entries of 12 bytes, so
    // the body begins at 30.
    EXPECT_EQ(mix->Get_Data_Start(), 6 + 24);

    // The lookup takes a constant text and leaves it alone.
    const char* name = "vantrel.eng";
    // Starts as a non-null value so that the null expected below proves that Locate wrote to it.
    void* cached = reinterpret_cast<void*>(1);
    MixArchiveClass* holder = nullptr;
    int32_t offset = 0;
    int32_t size = 0;
    ASSERT_TRUE(MixArchiveClass::Locate(name, &cached, &holder, &offset, &size));
    EXPECT_STREQ(name, "vantrel.eng");
    EXPECT_EQ(cached, nullptr);
    EXPECT_EQ(holder, mix);
    // The body starts at 30 and "[General]\r\n" takes 11 bytes, so the second member lies at 41.
    EXPECT_EQ(offset, 30 + 11);  // absolute in the archive file
    EXPECT_EQ(size, 5);
    EXPECT_FALSE(MixArchiveClass::Locate(nullptr));
    EXPECT_FALSE(MixArchiveClass::Locate("MISSING.TXT"));
    EXPECT_EQ(Read_Member("vantrel.eng"), "texts");
    // Retrieve hands out memory, and this archive has not been cached yet.
    EXPECT_EQ(MixArchiveClass::Retrieve("VANTREL.ENG"), nullptr);

    ASSERT_TRUE(MixArchiveClass::Cache_By_Name("one.mix"));
    // Caching an archive that is cached already reports success again.
    EXPECT_TRUE(mix->Cache());
    char* in_memory = static_cast<char*>(MixArchiveClass::Retrieve("VANTREL.ENG"));
    ASSERT_NE(in_memory, nullptr);
    EXPECT_EQ(std::string(in_memory, 5), "texts");
    // Out parameters that are not wanted may be null or left off.
    ASSERT_TRUE(MixArchiveClass::Locate("RULES.INI", nullptr, nullptr, &offset));
    EXPECT_EQ(offset, 0);  // in the body, once cached
    // The same read by name now has to be served from the cached body.
    EXPECT_EQ(Read_Member("RULES.INI"), "[General]\r\n");
    EXPECT_FALSE(MixArchiveClass::Cache_By_Name("OTHER.MIX"));
}

TEST_F(MixArchive, TheArchiveOpenedFirstWins)
{
    Write_Mix("FIRST.MIX", {{"SAME.TXT", Text_Bytes("first")}}, false);
    // Both archives hold SAME.TXT with different text, so the text read tells which archive
    // answered. ONLY.TXT shows that the search goes on to the second archive when the first lacks
    // the name.
    Write_Mix("SECOND.MIX", {{"SAME.TXT", Text_Bytes("second")}, {"ONLY.TXT", Text_Bytes("only")}}, true);
    Open_Archive("FIRST.MIX");
    MixArchiveClass* second = Open_Archive("SECOND.MIX");
    EXPECT_EQ(Read_Member("SAME.TXT"), "first");
    EXPECT_EQ(Read_Member("ONLY.TXT"), "only");
    ASSERT_TRUE(second->Cache());
    // The first holder is not cached, so there is no memory to hand out.
    EXPECT_EQ(MixArchiveClass::Retrieve("SAME.TXT"), nullptr);
    EXPECT_NE(MixArchiveClass::Retrieve("ONLY.TXT"), nullptr);
    EXPECT_EQ(MixArchiveClass::First()->Next(), second);
    // Destroying the first archive takes it out of the list, and the name it was hiding is then
    // found in the second.
    Open.erase(Open.begin());
    EXPECT_EQ(MixArchiveClass::First(), second);
    EXPECT_EQ(Read_Member("SAME.TXT"), "second");
}

TEST_F(MixArchive, AFileObjectReopenedAfterAMemberReadsThePlainFileWhole)
{
    // A member served through a window of its archive, then the archive gone
    // and a plain file of the same name written: the same object, opened
    // again by its name alone, reads the plain file from its start.
    Write_Mix("DEMO.MIX", {{"PAD.BIN", Text_Bytes(std::string(64, 'p'))}, {"RECORD.BIN", Text_Bytes("member")}},
              false);
    // The 64 bytes of PAD.BIN put the member at 6 + 24 + 64 = 94. A window left over from it would
    // start beyond the 34 bytes of the plain file and be 6 bytes long, so both mistakes would
    // show.
    Open_Archive("DEMO.MIX");
    ArchiveFileClass file("RECORD.BIN");
    char got[16] = {};
    ASSERT_TRUE(file.Open(READ));
    ASSERT_EQ(file.Read(got, 6), 6);
    EXPECT_EQ(std::string(got, 6), "member");
    file.Close();
    // The archive has to be gone before the name is opened again, or the lookup could still find
    // the member in it.
    Open.clear();
    Write("RECORD.BIN", Text_Bytes("plain file, longer than the member"));
    ASSERT_TRUE(file.Open(READ));
    EXPECT_EQ(file.Size(), 34);
    ASSERT_EQ(file.Read(got, 10), 10);
    EXPECT_EQ(std::string(got, 10), "plain file");
    file.Close();
}

TEST_F(MixArchive, AlteredBodyIsNotCachedButStillRead)
{
    Write_Mix("SIGNED.MIX", {{"A.TXT", Text_Bytes("alpha")}, {"B.TXT", Text_Bytes("bravo")}}, true);
    std::string path = Dir.File("SIGNED.MIX");
    auto bytes = datakit::Build_Mix({{"A.TXT", Text_Bytes("alpha")}, {"B.TXT", Text_Bytes("bravo")}}, true);
    Bytes altered = *bytes;
    // Flag word, header and two entries take 34 bytes, so this is byte 35, the second letter of
    // "alpha". Flipping its low bit turns the l into an m and leaves the index as it was.
    altered[4 + 6 + 24 + 1] ^= 0x01;  // one byte of the body
    Write("SIGNED.MIX", altered);
    MixArchiveClass* mix = Open_Archive("SIGNED.MIX");
    ASSERT_TRUE(mix->Is_Listed());
    EXPECT_TRUE(mix->Has_Digest());
    // Caching compares the body with the stored digest and refuses on a mismatch. Reading straight
    // from the file makes no such comparison, which is why B.TXT still comes back below.
    EXPECT_FALSE(mix->Cache());
    EXPECT_FALSE(mix->Is_Cached());
    EXPECT_EQ(MixArchiveClass::Retrieve("A.TXT"), nullptr);
    int32_t offset = 0;
    ASSERT_TRUE(MixArchiveClass::Locate("B.TXT", nullptr, nullptr, &offset));
    // The offset is still counted from the start of the file, past the 5 bytes of "alpha", because
    // the refused caching left the archive on disk.
    EXPECT_EQ(offset, 4 + 6 + 24 + 5);
    EXPECT_EQ(Read_Member("B.TXT"), "bravo");
}

TEST_F(MixArchive, ArchiveInsideAnotherCountsFromTheOuterFile)
{
    auto inner = datakit::Build_Mix({{"DEEP.TXT", Text_Bytes("deep down")}}, true);
    ASSERT_TRUE(inner);
    Write_Mix("OUTER.MIX", {{"FIRST.TXT", Text_Bytes("12345")}, {"INNER.MIX", *inner}}, false);
    MixArchiveClass* outer = Open_Archive("OUTER.MIX");
    ASSERT_TRUE(outer->Is_Listed());
    int32_t inner_offset = 0;
    ASSERT_TRUE(MixArchiveClass::Locate("INNER.MIX", nullptr, nullptr, &inner_offset));
    MixArchiveClass* nested = Open_Archive("INNER.MIX");
    ASSERT_TRUE(nested->Is_Listed());
    // The outer body starts at 30 and FIRST.TXT takes 5 bytes, so the inner archive lies at 35.
    // Its flag word, header and one entry add 22, which gives 57.
    EXPECT_EQ(nested->Get_Data_Start(), inner_offset + 4 + 6 + 12);
    EXPECT_EQ(Read_Member("DEEP.TXT"), "deep down");
    ASSERT_TRUE(nested->Cache());
    EXPECT_EQ(std::string(static_cast<char*>(MixArchiveClass::Retrieve("DEEP.TXT")), 9), "deep down");

    // Inside a cached archive there is no file to window into: refused.
    ASSERT_TRUE(outer->Cache());
    MixArchiveClass* from_memory = Open_Archive("INNER.MIX");
    EXPECT_FALSE(from_memory->Is_Listed());
}

// The index has to be in ascending signed order. Compared as unsigned numbers, the negative ids
// would come last instead of first.
TEST_F(MixArchive, IdsAreSortedAsSignedNumbers)
{
    // Find names whose ids are negative and positive.
    std::vector<datakit::MixMember> members;
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 100 && !(negative && positive); ++i) {
        std::string name = "F" + std::to_string(i) + ".DAT";
        int32_t id = datakit::Mix_Id(name);
        // Takes the first name of either sign and passes over the rest, so the archive ends up
        // with exactly two members. The loop stops once both are found.
        if ((id < 0 && !negative) || (id > 0 && !positive)) {
            (id < 0 ? negative : positive) = true;
            // The name doubles as the contents, so the read below shows that each id led to its
            // own member.
            members.push_back({name, Text_Bytes(name)});
        }
    }
    ASSERT_TRUE(negative && positive);
    Write_Mix("SIGN.MIX", members, false);
    MixArchiveClass* mix = Open_Archive("SIGN.MIX");
    ASSERT_TRUE(mix->Is_Listed());
    EXPECT_LT(mix->Get_Index()[0].CRC, 0);
    EXPECT_GT(mix->Get_Index()[1].CRC, 0);
    for (const auto& member : members) {
        EXPECT_EQ(Read_Member(member.Name.c_str()), member.Name);
    }
}

TEST_F(MixArchive, DamagedArchivesArePassedOver)
{
    auto good = datakit::Build_Mix({{"A.TXT", Text_Bytes("alpha")}, {"B.TXT", Text_Bytes("bravo")}}, false);
    ASSERT_TRUE(good);
    // Stores the value low byte first in a copy, leaving the good archive as it is for the next
    // case. For example 1000 is stored as E8 03 00 00.
    auto set32 = [](Bytes bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
        return bytes;
    };
    Bytes swapped = *good;
    // Exchanges the two 12-byte index entries at 6 and 18. Both stay valid in themselves; only
    // their order is wrong.
    std::swap_ranges(swapped.begin() + 6, swapped.begin() + 18, swapped.begin() + 18);
    struct Case {
        const char* What;
        Bytes Archive;
    };
    // Offsets 0 and 2 are the count and the body size, and an entry's offset and size lie 4 and 8
    // bytes into it. Cut to 20 bytes, the file ends inside an index that needs 30, and a count of
    // 0x7FFF would need 32767 entries of 12 bytes, or 393204. An entry offset of 1000 lies far
    // outside a body of 10 bytes.
    const Case cases[] = {
        {"three bytes", Bytes(good->begin(), good->begin() + 3)},
        {"negative count", set32(*good, 0, 0x0000FFFF) /* count -1, size garbled */},
        {"index past the end", Bytes(good->begin(), good->begin() + 20)},
        {"body past the end", set32(*good, 2, 0x7FFFFFF0)},
        {"entry outside the body", set32(*good, 6 + 4, 1000)},
        {"entry size past the body", set32(*good, 6 + 8, 0xFFFFFF00)},
        {"index out of order", swapped},
        {"count of a huge index", set32(*good, 0, 0x00007FFF)},
        {"flagged with digest but none stored", [&] {
             // Cuts off the 20 bytes of the digest while the flag that announces it stays set.
             auto flagged = datakit::Build_Mix({{"A.TXT", Text_Bytes("alpha")}}, true);
             return Bytes(flagged->begin(), flagged->end() - 20);
         }()},
    };
    for (const Case& c : cases) {
        Write("BAD.MIX", c.Archive);
        MixArchiveClass* mix = Open_Archive("BAD.MIX");
        EXPECT_FALSE(mix->Is_Listed()) << c.What;
        // A damaged archive can still be constructed, but its members must not be found through
        // the shared lookup.
        EXPECT_FALSE(MixArchiveClass::Locate("A.TXT")) << c.What;
        Open.clear();
    }
    MixArchiveClass* missing = Open_Archive("NOWHERE.MIX");
    EXPECT_FALSE(missing->Is_Listed());
    EXPECT_EQ(missing->Get_Count(), 0);
}

TEST_F(MixArchive, EncipheredHeaderOpensWithThePublicKey)
{
    // The built-in key's one [PublicKey] line is the modulus; the exponent
    // is the fast one, 65537.
    const char* line = std::strstr(BUILTIN_KEY_TEXT, "1=");
    ASSERT_NE(line, nullptr);
    // Steps over "1=" to the encoded text, which runs up to the end of that line.
    line += 2;
    uint8_t modulus[512];
    int modulus_size = Base64_Decode(line, static_cast<int>(std::strcspn(line, "\r\n")), modulus, sizeof(modulus));
    ASSERT_GT(modulus_size, 0);
    // The number is DER encoded: tag 2 for an integer, length 3, then 01 00 01, which is 65537.
    static const uint8_t FAST_EXPONENT[] = {0x02, 0x03, 0x01, 0x00, 0x01};
    PublicKeyClass public_key(FAST_EXPONENT, sizeof(FAST_EXPONENT), modulus, modulus_size);
    PublicKeyClass sealing_key = datakit::Archive_Sealing_Key();
    RandomStrawClass random;
    // A fixed seed makes the sealed archive the same in every run.
    random.Seed_Long(0x12345678);

    std::vector<datakit::MixMember> members;
    for (int i = 0; i < 5; ++i) {  // an odd count: the index does not end on a whole block
        members.push_back({"SEALED" + std::to_string(i) + ".TXT", Text_Bytes("secret " + std::to_string(i))});
    }
    auto sealed = datakit::Build_Enciphered_Mix(members, true, sealing_key, random);
    ASSERT_TRUE(sealed);
    Write("SEALED.MIX", *sealed);
    MixArchiveClass* mix = Open_Archive("SEALED.MIX", &public_key);
    ASSERT_TRUE(mix->Is_Listed());
    EXPECT_TRUE(mix->Is_Enciphered());
    EXPECT_EQ(mix->Get_Count(), 5);
    EXPECT_EQ(Read_Member("SEALED3.TXT"), "secret 3");
    EXPECT_TRUE(mix->Cache());  // the digest checks out
    EXPECT_EQ(std::string(static_cast<char*>(MixArchiveClass::Retrieve("SEALED0.TXT")), 8), "secret 0");
    Open.clear();

    // Without the key, or with a key that does not open it, it is damaged.
    MixArchiveClass* keyless = Open_Archive("SEALED.MIX");
    EXPECT_FALSE(keyless->Is_Listed());
    PublicKeyClass wrong(FAST_EXPONENT, sizeof(FAST_EXPONENT), modulus, modulus_size);
    // Keeps the modulus and replaces the exponent with 3, in the same encoding: tag 2, length 1,
    // value 3.
    wrong.Decode_Exponent("\x02\x01\x03", 3);
    MixArchiveClass* wrong_key = Open_Archive("SEALED.MIX", &wrong);
    // A wrong key yields garbage that might by chance pass for an index. The test therefore asks
    // only that listing, lookup and the right text do not all succeed together.
    EXPECT_FALSE(wrong_key->Is_Listed() && MixArchiveClass::Locate("SEALED3.TXT") &&
                 Read_Member("SEALED3.TXT") == "secret 3");
}

}  // namespace
