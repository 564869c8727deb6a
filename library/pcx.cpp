/*
 * Reads and writes 8-bit PCX pictures: a header, run-length coded lines and a 768-byte palette at
 * the end. Reading goes in that order, since Read_PCX_Pixels starts where Read_PCX_Header leaves
 * the file, while Read_PCX_Palette finds its place from the file size. Files hold 8-bit palette
 * components and memory 6-bit ones, so they are shifted by two on the way in and out.
 * Read_PCX_File and Write_PCX_File join these steps to pixel buffers.
 */
#include "library/pcx.h"
#include "library/bytes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "library/file.h"

namespace {

// Window corners are signed: a left edge of -10 and a right edge of 309 make a width of 320.
int16_t Signed_Word(const uint8_t* p, int at)
{
    return static_cast<int16_t>(Get_U16(p, at));
}

// Reads through a 2,048-byte buffer refilled as it runs out.
class Reader {
public:
    explicit Reader(FileClass& file) : File(file) {}
    // Reads ahead, so the file position ends up past the bytes handed out; whoever reads the file
    // next must seek. A read of zero or fewer bytes counts as the end.
    bool Next(uint8_t& byte)
    {
        if (At == Held) {
            Held = File.Read(Buffer, sizeof(Buffer));
            At = 0;
            if (Held <= 0) {
                Held = 0;
                return false;
            }
        }
        byte = Buffer[At++];
        return true;
    }

private:
    FileClass& File;
    uint8_t Buffer[2048];
    int At = 0;
    int Held = 0;
};

}  // namespace

bool Read_PCX_Header(FileClass& file, PCXInfo& info)
{
    uint8_t header[PCX_HEADER_SIZE];
    if (file.Read(header, PCX_HEADER_SIZE) != PCX_HEADER_SIZE) return false;
    if (header[0] != 10 || header[1] != 5 || header[3] != 8) return false;
    int width = Signed_Word(header, 8) - Signed_Word(header, 4) + 1;
    int height = Signed_Word(header, 10) - Signed_Word(header, 6) + 1;
    int bytes_per_line = Get_U16(header, 66);
    // A stored line may be longer than the picture is wide; the surplus is padding that
    // Read_PCX_Pixels drops.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || bytes_per_line < width) return false;
    // The size is checked before anyone allocates for it: a picture far
    // beyond any screen, or more pixels than the file's bytes can code (a
    // run of at most 63 pixels takes two bytes), is damage.
    if (static_cast<int64_t>(width) * height > PCX_LARGEST_PICTURE) return false;
    int64_t data = static_cast<int64_t>(file.Size()) - PCX_HEADER_SIZE;
    // Five bytes can code at most two runs and one single pixel, 2 * 63 + 1 = 127. The palette's
    // bytes count as data too, so the bound is generous.
    if (data <= 0 || static_cast<int64_t>(bytes_per_line) * height > data / 2 * 63 + data % 2) return false;
    // Filled in only after every check, so a refused header leaves info as it was.
    info.Width = width;
    info.Height = height;
    info.BytesPerLine = bytes_per_line;
    return true;
}

// Asking for fewer lines than the picture has keeps its top part. A file that ends early returns
// false with the lines decoded so far already in memory.
bool Read_PCX_Pixels(FileClass& file, const PCXInfo& info, int lines, uint8_t* memory, int32_t memory_size)
{
    if (memory == nullptr || lines < 0 || lines > info.Height || info.Width <= 0 || info.BytesPerLine < info.Width) {
        return false;
    }
    int64_t kept = static_cast<int64_t>(info.Width) * lines;
    if (kept > memory_size) return false;
    // Stored positions run over whole stored lines; of each, the first Width
    // bytes are the picture's.
    int64_t stored = static_cast<int64_t>(info.BytesPerLine) * lines;
    int64_t position = 0;
    int column = 0;
    uint8_t* out = memory;
    Reader reader(file);
    while (position < stored) {
        uint8_t byte = 0;
        if (!reader.Next(byte)) return false;
        int count = 1;
        // 0xC1..0xFF announce a run of 1..63 of the next byte; 0xC0 itself is taken as a plain
        // pixel.
        if (byte > 0xC0) {
            count = byte - 0xC0;
            if (!reader.Next(byte)) return false;
        }
        // A run may cross from one line into the next, so padding is judged pixel by pixel. What
        // reaches past the last wanted line is dropped.
        for (; count > 0 && position < stored; --count, ++position) {
            if (column < info.Width) *out++ = byte;
            if (++column == info.BytesPerLine) column = 0;
        }
    }
    return true;
}

bool Read_PCX_Palette(FileClass& file, uint8_t* palette)
{
    if (palette == nullptr) return false;
    int size = file.Size();
    // Besides the 768 colour bytes there must be room for the one ahead of them, which
    // Write_PCX_Pixels sets to 12.
    if (size < PCX_HEADER_SIZE + 769) return false;
    file.Seek(size - 768, 0);
    if (file.Read(palette, 768) != 768) return false;
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(palette[i] >> 2);
    return true;
}

// The output needs room for 2 * count bytes, the worst case being single pixels of 0xC0 and above.
int PCX_Encode_Line(const uint8_t* pixels, int count, uint8_t* out)
{
    int made = 0;
    auto emit = [&](int run, uint8_t value) {
        if (run == 0) return;
        // A lone pixel from 0xC0 up would read as a run count, so it is written as a run of one:
        // 0xC5 becomes C1 C5.
        if (run == 1 && value < 0xC0) {
            out[made++] = value;
        } else {
            out[made++] = static_cast<uint8_t>(0xC0 + run);
            out[made++] = value;
        }
    };
    if (count <= 0) return 0;
    uint8_t value = pixels[0];
    int run = 1;
    for (int i = 1; i < count; ++i) {
        if (pixels[i] == value) {
            if (++run == PCX_LONGEST_RUN) {
                emit(run, value);
                // The value stays, so more of the same colour starts a new run from zero; if
                // another colour or the end follows, emit skips the empty run.
                run = 0;
            }
        } else {
            emit(run, value);
            value = pixels[i];
            run = 1;
        }
    }
    emit(run, value);
    return made;
}

void PCX_Make_Header(int width, int height, uint8_t header[PCX_HEADER_SIZE])
{
    std::memset(header, 0, PCX_HEADER_SIZE);
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    // The window's left and top stay 0 and its far edges are inclusive: width 640 is stored as
    // 639, and Read_PCX_Header adds the one back.
    Put_U16(header, 8, width - 1);
    Put_U16(header, 10, height - 1);
    Put_U16(header, 12, width);
    Put_U16(header, 14, height);
    header[65] = 1;
    Put_U16(header, 66, width);
    Put_U16(header, 68, 1);
}

void Write_PCX_Line(FileClass& file, int count, const uint8_t* pixels)
{
    if (count <= 0) return;
    std::vector<uint8_t> coded(2 * static_cast<size_t>(count));
    int made = PCX_Encode_Line(pixels, count, coded.data());
    file.Write(coded.data(), made);
}

void Write_PCX_Pixels(FileClass& file, const uint8_t* pixels, int width, int height, int stride,
                      const uint8_t* palette)
{
    // A file that is already open gets the picture at its current position and stays open.
    bool was_open = file.Is_Open();
    if (!was_open) file.Open(WRITE);
    uint8_t header[PCX_HEADER_SIZE];
    PCX_Make_Header(width, height, header);
    file.Write(header, PCX_HEADER_SIZE);
    for (int y = 0; y < height; ++y) Write_PCX_Line(file, width, pixels + static_cast<size_t>(y) * stride);
    uint8_t tail[769];
    tail[0] = 12;
    // Without a palette the colours are written as zeros. The shift turns 63 into 252, which reads
    // back as 63.
    for (int i = 0; i < 768; ++i) tail[1 + i] = static_cast<uint8_t>(palette != nullptr ? palette[i] << 2 : 0);
    file.Write(tail, sizeof(tail));
    if (!was_open) file.Close();
}

#include "library/buffer.h"
#include "library/draw.h"
#include "library/archfile.h"

// The caller owns the returned picture and must delete it. A null return may still leave the given
// memory or palette partly overwritten.
PixelBufferClass* Read_PCX_File(const char* name, uint8_t* palette, void* memory, int32_t memory_size)
{
    if (name == nullptr) return nullptr;
    ArchiveFileClass file(name);
    if (!file.Exists()) return nullptr;
    file.Open(READ);
    if (!file.Is_Open()) return nullptr;
    PCXInfo info;
    if (!Read_PCX_Header(file, info)) {
        file.Close();
        return nullptr;
    }
    int lines = info.Height;
    PixelBufferClass* picture = nullptr;
    if (memory != nullptr) {
        // The picture takes the whole lines of the memory but one: the
        // callers' sizes count a spare line.
        lines = std::min(memory_size / info.Width - 1, info.Height);
        if (lines <= 0) {
            file.Close();
            return nullptr;
        }
        picture = new PixelBufferClass(info.Width, lines, memory, memory_size);
    } else {
        picture = new PixelBufferClass(info.Width, info.Height, nullptr, info.Width * (info.Height + 4));
    }
    if (picture->Get_Offset() == nullptr ||
        !Read_PCX_Pixels(file, info, lines, picture->Get_Offset(), info.Width * lines) ||
        (palette != nullptr && !Read_PCX_Palette(file, palette))) {
        delete picture;
        file.Close();
        return nullptr;
    }
    file.Close();
    return picture;
}

// When the picture cannot be read the view keeps its contents.
void Load_PCX_Into_View(const char* name, ViewPortClass& view, uint8_t* palette)
{
    PixelBufferClass* picture = Read_PCX_File(name, palette, nullptr, 0);
    if (picture == nullptr) return;
    if (view.Lock()) {
        Blit_View(*picture, view, 0, 0, 0, 0, picture->Get_Width(), picture->Get_Height(), false);
        view.Unlock();
    }
    delete picture;
}

int Write_PCX_File(FileClass& file, PixelBufferClass& buffer, const uint8_t* palette)
{
    // A display surface's pixels exist only while it is locked.
    if (!buffer.Lock()) return 0;
    if (buffer.Get_Offset() != nullptr) {
        // The stride is passed besides the width because lines in the buffer can lie further apart
        // than they are wide.
        Write_PCX_Pixels(file, buffer.Get_Offset(), buffer.Get_Width(), buffer.Get_Height(), buffer.Stride(), palette);
    }
    buffer.Unlock();
    return 0;
}
