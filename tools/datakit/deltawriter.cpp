/*
 * Encodes the XOR of two frames as a stream of skip, fill and run commands, choosing greedily at
 * each position by how long the current difference value repeats.
 */
#include "tools/datakit/deltawriter.h"

namespace datakit {

namespace {

// Long form: the marker 0x80, then a 16-bit word, low byte first, whose top bits tell the command.
void Long_Command(std::vector<uint8_t>& out, int word)
{
    out.push_back(0x80);
    out.push_back(uint8_t(word));
    out.push_back(uint8_t(word >> 8));
}

}  // namespace

std::vector<uint8_t> Make_XOR_Delta(const uint8_t* before, const uint8_t* after, int size)
{
    constexpr int LONGEST = 0x3FFF;
    std::vector<uint8_t> out;
    auto diff = [&](int i) { return uint8_t(before[i] ^ after[i]); };
    auto same_from = [&](int i) {
        int n = 1;
        while (i + n < size && diff(i + n) == diff(i)) n++;
        return n;
    };
    int i = 0;
    while (i < size) {
        int same = same_from(i);
        if (diff(i) == 0) {
            while (same > 0) {
                int n = same < 0x7FFF ? same : 0x7FFF;
                // The count is at least 1, so a short skip never equals the bare marker 0x80.
                if (n <= 0x7F) out.push_back(uint8_t(0x80 | n));
                else Long_Command(out, n);
                same -= n;
                i += n;
            }
        } else if (same >= 3) {
            int n = same < LONGEST ? same : LONGEST;
            if (n <= 0xFF) {
                out.insert(out.end(), {0x00, uint8_t(n), diff(i)});
            } else {
                // A fill of 300 gives the word 0xC12C, written 80 2C C1 before the value.
                Long_Command(out, 0xC000 | n);
                out.push_back(diff(i));
            }
            i += n;
        } else {
            // A run of differing bytes, ended where a skip or a fill pays off.
            int n = 0;
            while (i + n < size && n < LONGEST) {
                int ahead = same_from(i + n);
                // The first pass cannot stop here, as the branches above took those cases; n
                // therefore ends at 1 or more, and a short run cannot begin with the fill's 0x00.
                if ((diff(i + n) == 0 && ahead >= 2) || ahead >= 4) break;
                n += ahead < LONGEST - n ? ahead : LONGEST - n;
            }
            if (n <= 0x7F) out.push_back(uint8_t(n));
            else Long_Command(out, 0x8000 | n);
            for (int k = 0; k < n; k++) out.push_back(diff(i + k));
            i += n;
        }
    }
    // A long command with word zero ends the stream.
    Long_Command(out, 0);
    return out;
}

}  // namespace datakit
