/*
 * Reads one compressed block and expands it in memory. The public function checks the destination
 * and opens the file if need be; the helper splits off the extra data, rebuilds header and packed
 * data in one piece and expands that. Failures travel up as negative numbers and leave as 0.
 */
#include "shell/packpic.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "library/blockfile.h"
#include "platform/debug.h"

namespace {

bool Overlap(const BufferClass& a, const BufferClass& b)
{
    const char* a0 = a.Get_Buffer();
    const char* b0 = b.Get_Buffer();
    return a0 < b0 + b.Get_Size() && b0 < a0 + a.Get_Size();
}

int Read_Block(FileClass& file, const BufferClass& work, const BufferClass& destination, void* palette,
               int palette_size)
{
    uint8_t head[2 + COMP_HEADER_SIZE];
    if (file.Read(head, sizeof(head)) != int(sizeof(head))) return -1;
    // The size word, low byte first, counts the compression header too, so a word smaller than
    // that header turns negative here and is refused.
    int data_length = (head[0] | head[1] << 8) - COMP_HEADER_SIZE;
    CompHeaderType header = Read_Comp_Header(head + 2);
    if (data_length < 0 || header.Skip < 0 || header.Skip > data_length) return -1;

    if (header.Skip > 0) {
        // With 1000 extra bytes and a 768-byte palette, 768 are read and 232 skipped.
        int keep = palette == nullptr ? 0 : header.Skip < palette_size ? header.Skip : palette_size;
        if (keep > 0 && file.Read(palette, keep) != keep) return -1;
        if (header.Skip > keep) file.Seek(header.Skip - keep, SEEK_CUR);
        data_length -= header.Skip;
        // The extra data is consumed by now, so the header written before the block must not
        // announce it again.
        header.Skip = 0;
    }

    // The block, header first, goes where it cannot be overwritten while it
    // is expanded.
    int block_size = COMP_HEADER_SIZE + data_length;
    std::unique_ptr<char, void (*)(void*)> own(nullptr, Free_Memory);
    char* block = work.Get_Buffer();
    // A work buffer without memory also leads to a block of its own, which is released on every
    // return.
    if (block == nullptr || Overlap(work, destination)) {
        own.reset(static_cast<char*>(Alloc_Memory(size_t(block_size))));
        block = own.get();
        if (block == nullptr) return -1;
    } else if (work.Get_Size() < block_size) {
        return -1;
    }
    Write_Comp_Header(block, header);
    if (file.Read(block + COMP_HEADER_SIZE, data_length) != data_length) return -1;
    return Uncompress_Block(block, destination.Get_Buffer(), block_size, destination.Get_Size());
}

}  // namespace

int Read_Packed_Picture(FileClass* file, const BufferClass& work, const BufferClass& destination, void* palette,
                        int palette_size)
{
    if (file == nullptr || !destination.Is_Valid()) return 0;
    bool opened = false;
    if (!file->Is_Open()) {
        file->Open(READ);
        if (!file->Is_Open()) return 0;
        opened = true;
    }
    int result = Read_Block(*file, work, destination, palette, palette_size);
    // Closed before the result is judged, so a damaged picture does not leave the file open.
    if (opened) file->Close();
    if (result < 0) {
        platform::Debug_Printf("Packed picture %s is damaged or too large for its buffers\n",
                               file->Get_Name() != nullptr ? file->Get_Name() : "(unnamed)");
        return 0;
    }
    return result;
}
