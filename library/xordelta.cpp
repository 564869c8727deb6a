/*
 * Decodes a delta command by command into a rectangle of bytes. Both entry points check the
 * destination, wrap it in a Rectangle and hand it to Apply_Delta, which checks the delta. There
 * the read offset and the Rectangle's Position advance side by side: a run moves both through its
 * data, a fill reads one value, a skip moves only the Position. Commands before a failing one stay
 * applied, since nothing is rolled back.
 */
#include "library/xordelta.h"

#include <cstdint>

namespace {

// The running position over a rectangle, walked a row segment at a time.
class Rectangle {
public:
    Rectangle(uint8_t* page, int64_t width, int64_t height, int64_t pitch)
        : Page(page), Width(width), Pitch(pitch), Total(width * height)
    {
    }

    bool Skip(int64_t count)
    {
        // On failure Position stays put. It may reach Total exactly, after which only a count of 0
        // still fits.
        if (count > Total - Position) return false;
        Position += count;
        return true;
    }

    // Runs the operation over the next count bytes (false when they do not
    // fit); the operation gets a row segment and how far into the command it
    // starts.
    template <class Operation>
    bool Apply(int64_t count, Operation operation)
    {
        if (count > Total - Position) return false;
        int64_t done = 0;
        while (done < count) {
            // A count that crosses a row end is split there, so the gap between rows is not
            // written. With Width 10, Pitch 16 and Position 8, a count of 5 becomes 2 bytes at
            // offset 8 and 3 bytes at offset 16.
            int64_t column = Position % Width;
            int64_t chunk = Width - column;
            if (chunk > count - done) chunk = count - done;
            operation(Page + (Position / Width) * Pitch + column, done, chunk);
            Position += chunk;
            done += chunk;
        }
        return true;
    }

private:
    uint8_t* Page;
    int64_t Width;
    int64_t Pitch;
    int64_t Total;
    int64_t Position = 0;
};

bool Apply_Delta(Rectangle& target, const uint8_t* delta, int64_t size, bool copy)
{
    if (delta == nullptr || size < 0) return false;
    int64_t at = 0;
    auto run = [&](int64_t count) {
        if (size - at < count) return false;
        const uint8_t* data = delta + at;
        at += count;
        return target.Apply(count, [&](uint8_t* row, int64_t offset, int64_t chunk) {
            for (int64_t i = 0; i < chunk; i++) row[i] = copy ? data[offset + i] : uint8_t(row[i] ^ data[offset + i]);
        });
    };
    auto fill = [&](int64_t count, uint8_t value) {
        return target.Apply(count, [&](uint8_t* row, int64_t, int64_t chunk) {
            for (int64_t i = 0; i < chunk; i++) row[i] = copy ? value : uint8_t(row[i] ^ value);
        });
    };
    for (;;) {
        if (at >= size) return false;
        uint8_t command = delta[at++];
        bool ok;
        if (command == 0x00) {
            if (size - at < 2) return false;
            int count = delta[at];
            uint8_t value = delta[at + 1];
            at += 2;
            ok = fill(count, value);
        } else if (command < 0x80) {
            ok = run(command);
        } else if (command > 0x80) {
            ok = target.Skip(command & 0x7F);
        } else {
            if (size - at < 2) return false;
            // The low byte comes first: 0x34 then 0x81 make 0x8134, a run of 0x134 = 308 bytes.
            int word = delta[at] | delta[at + 1] << 8;
            at += 2;
            // The one successful way out; bytes after the end command are not looked at.
            if (word == 0) return true;
            if (word < 0x8000) {
                ok = target.Skip(word);
            } else if (word < 0xC000) {
                ok = run(word & 0x3FFF);
            } else {
                if (size - at < 1) return false;
                ok = fill(word & 0x3FFF, delta[at++]);
            }
        }
        if (!ok) return false;
    }
}

}  // namespace

bool XOR_Delta_Apply(void* destination, void const* delta, int size, int delta_size)
{
    if (destination == nullptr || size < 0) return false;
    // The flat buffer is a single row as long as itself, so no command is split.
    Rectangle target(static_cast<uint8_t*>(destination), size, 1, size);
    return Apply_Delta(target, static_cast<const uint8_t*>(delta), delta_size, false);
}

bool XOR_Delta_To_Page(void* page, void const* delta, int width, int pitch, bool copy, int height,
                       int delta_size)
{
    // A width or height of 0 passes: Total is then 0, a positive count is refused, and Apply does
    // not reach its division by Width.
    if (page == nullptr || width < 0 || height < 0 || pitch < width) return false;
    Rectangle target(static_cast<uint8_t*>(page), width, height, pitch);
    return Apply_Delta(target, static_cast<const uint8_t*>(delta), delta_size, copy);
}
