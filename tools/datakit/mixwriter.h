// Writer of mix archives in the forms the game reads: the plain form, and
// the flagged form with a SHA-1 digest of the body after it. The index is
// sorted by the signed checksum of each upper-case name; two names with one
// checksum cannot be told apart by the reader and are refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PublicKeyClass;
class StrawClass;

namespace datakit {

struct MixMember {
    std::string Name;
    std::vector<uint8_t> Data;
};

// The index ID of a name: the rotating checksum of it in upper case.
int32_t Mix_Id(const std::string& name);

// An archive of the members, the body holding them in the order given.
// Without a digest an archive of no members uses the flagged form (the
// plain form cannot say 0). nullopt, with a message on stderr, for two
// names of one checksum or a body past 2 GiB.
std::optional<std::vector<uint8_t>> Build_Mix(const std::vector<MixMember>& members, bool digest);

// The parts of an archive, for writers of other forms (an enciphered
// header): the 6 bytes of count and body size followed by the index, and
// the body.
struct MixParts {
    std::vector<uint8_t> Header;
    std::vector<uint8_t> Body;
};
std::optional<MixParts> Build_Mix_Parts(const std::vector<MixMember>& members);

// An archive in the flagged form whose count, size and index travel in the
// public-key envelope, sealed with the key (the private half: the game opens
// it with the public one). The random straw supplies the stream key. The
// envelope's cipher reads whole 8-byte blocks, so the sealed header is
// padded with zeros to a whole number of blocks: the body starts where the
// reader's last block ends.
std::optional<std::vector<uint8_t>> Build_Enciphered_Mix(const std::vector<MixMember>& members, bool digest,
                                                         const PublicKeyClass& key, StrawClass& random);

// The SHA-1 digest of a block.
std::vector<uint8_t> Sha1_Of(const std::vector<uint8_t>& data);

}  // namespace datakit
