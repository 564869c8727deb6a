// Writer of mix archives in the forms the game reads: the plain form, and
// the flagged form with a SHA-1 digest of the body after it. The index is
// sorted by the signed checksum of each upper-case name; two names with one
// checksum cannot be told apart by the reader and are refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// The SHA-1 digest of a block.
std::vector<uint8_t> Sha1_Of(const std::vector<uint8_t>& data);

}  // namespace datakit
