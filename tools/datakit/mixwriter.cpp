/*
 * Assembles archives in memory from named blocks of data. One shared step lays the members end to
 * end, sorts their index by name checksum and refuses clashes; the two builders then wrap its
 * header and body, either as they are or with the header sealed under a key. Numbers are stored
 * low byte first. An optional digest at the end covers the body alone, so it does not change with
 * the header's form.
 */
#include "tools/datakit/mixwriter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "library/buffstraw.h"
#include "library/crc.h"
#include "library/pkstraw.h"
#include "library/sha.h"

namespace datakit {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

int32_t Mix_Id(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper) {
        // The cast matters: toupper is undefined for negative values, which a plain char above 127
        // may have.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    RotatingChecksumClass checksum;
    return static_cast<int32_t>(checksum.Compute(upper.data(), static_cast<int>(upper.size())));
}

std::vector<uint8_t> Sha1_Of(const std::vector<uint8_t>& data)
{
    SHA1DigestClass sha;
    sha.Hash(data.data(), static_cast<int>(data.size()));
    std::vector<uint8_t> digest(SHA1DigestClass::DIGEST_SIZE);
    sha.Result(digest.data());
    return digest;
}

std::optional<MixParts> Build_Mix_Parts(const std::vector<MixMember>& members)
{
    // The count must fit the header's 16-bit field.
    if (members.size() > 0x7FFF) {
        std::fprintf(stderr, "datakit: %zu files are too many for one archive\n", members.size());
        return std::nullopt;
    }
    struct Row {
        int32_t Id;
        uint32_t Offset;
        uint32_t Size;
        // Points into members, which outlives the rows; used only to name both files in a clash
        // message.
        const std::string* Name;
    };
    std::vector<Row> rows;
    MixParts parts;
    for (const MixMember& member : members) {
        // Tested before the bytes are added, so offsets and sizes below fit their 32-bit fields.
        if (parts.Body.size() + member.Data.size() > 0x7FFFFFFF) {
            std::fprintf(stderr, "datakit: an archive body past 2 GiB\n");
            return std::nullopt;
        }
        // Offsets count from the start of the body, not of the archive. Members of 10 and 5 bytes
        // get offsets 0 and 10, whatever place the sort gives them in the index.
        rows.push_back({Mix_Id(member.Name), static_cast<uint32_t>(parts.Body.size()),
                        static_cast<uint32_t>(member.Data.size()), &member.Name});
        parts.Body.insert(parts.Body.end(), member.Data.begin(), member.Data.end());
    }
    // The ids compare as signed numbers, so 80000001 sorts before 00000001. Equal ids end up side
    // by side, which is why comparing neighbours finds every clash.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.Id < b.Id; });
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].Id == rows[i - 1].Id) {
            std::fprintf(stderr, "datakit: \"%s\" and \"%s\" share the archive id %08X\n", rows[i - 1].Name->c_str(),
                         rows[i].Name->c_str(), static_cast<unsigned>(rows[i].Id));
            return std::nullopt;
        }
    }
    Put16(parts.Header, static_cast<uint32_t>(rows.size()));
    Put32(parts.Header, static_cast<uint32_t>(parts.Body.size()));
    for (const Row& row : rows) {
        Put32(parts.Header, static_cast<uint32_t>(row.Id));
        Put32(parts.Header, row.Offset);
        Put32(parts.Header, row.Size);
    }
    return parts;
}

std::optional<std::vector<uint8_t>> Build_Mix(const std::vector<MixMember>& members, bool digest)
{
    std::optional<MixParts> parts = Build_Mix_Parts(members);
    if (!parts) {
        return std::nullopt;
    }
    std::vector<uint8_t> archive;
    // A leading zero word marks the flagged form, since the plain form begins with its member
    // count. The next word holds the flags, with bit 0 for the digest.
    if (digest || members.empty()) {
        Put16(archive, 0);
        Put16(archive, digest ? 1 : 0);
    }
    archive.insert(archive.end(), parts->Header.begin(), parts->Header.end());
    archive.insert(archive.end(), parts->Body.begin(), parts->Body.end());
    if (digest) {
        std::vector<uint8_t> sha = Sha1_Of(parts->Body);
        archive.insert(archive.end(), sha.begin(), sha.end());
    }
    return archive;
}

std::optional<std::vector<uint8_t>> Build_Enciphered_Mix(const std::vector<MixMember>& members, bool digest,
                                                         const PublicKeyClass& key, StrawClass& random)
{
    std::optional<MixParts> parts = Build_Mix_Parts(members);
    EnvelopeSizes sizes = Envelope_Sizes(key);
    if (!parts || sizes.CryptSize == 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> header = parts->Header;
    // Two members make a header of 6 + 2 * 12 = 30 bytes, padded to 32.
    header.resize((header.size() + 7) / 8 * 8, 0);
    BufferStrawClass plain(header.data(), static_cast<int>(header.size()));
    PublicKeyStrawClass envelope(CRYPT_ENCRYPT, random);
    envelope.Set_Key(&key);
    // The straws are linked by address, and data moves only when Get pulls on the last one. The
    // header must not be resized after plain has taken its pointer.
    envelope.Draw_From(&plain);
    std::vector<uint8_t> sealed(sizes.CryptSize + header.size());
    // The envelope delivers the sealed key part followed by the enciphered header; anything
    // shorter counts as failure.
    if (envelope.Get(sealed.data(), static_cast<int>(sealed.size())) != static_cast<int>(sealed.size())) {
        return std::nullopt;
    }
    std::vector<uint8_t> archive;
    Put16(archive, 0);
    // Bit 1 marks the enciphered header, so with a digest the flags are 3.
    Put16(archive, (digest ? 1 : 0) | 2);
    archive.insert(archive.end(), sealed.begin(), sealed.end());
    archive.insert(archive.end(), parts->Body.begin(), parts->Body.end());
    if (digest) {
        std::vector<uint8_t> sha = Sha1_Of(parts->Body);
        archive.insert(archive.end(), sha.begin(), sha.end());
    }
    return archive;
}

}  // namespace datakit
