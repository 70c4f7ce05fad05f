// Unpacks any bytes as a packed stream. The stream must end, whatever it
// holds, and never give more bytes than it announces.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/codec.h"
#include "core/stream.h"

namespace {

// Counts what the unpacker writes without keeping it.
class CountingStream : public CFileStream {
public:
    DWORD Read(void*, DWORD) override { return 0; }
    int Write(const void*, DWORD count) override
    {
        total += count;
        return 1;
    }
    DWORD Seek(LONG, int) override { return (DWORD)total; }
    void Close() override {}
    DWORD GetLength() override { return (DWORD)total; }
    DWORD GetPosition() override { return (DWORD)total; }
    uint64_t total = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    CMemoryStream source;
    source.Write(data, (DWORD)size);
    source.SeekToBegin();
    CountingStream sink;
    CHuffmanCodec codec;
    int result = codec.DecompressStream(source, sink);
    if (size >= 6) {
        uint64_t announced = data[2] | data[3] << 8 | data[4] << 16 | (uint64_t)data[5] << 24;
        if (sink.total > announced || (result == 1 && sink.total != announced))
            std::abort();
    } else if (result != 0 || sink.total != 0) {
        std::abort();
    }

    // The same bytes through the memory stream the data files use.
    if (size <= 4096) {
        source.SeekToBegin();
        CMemoryStream memory;
        CHuffmanCodec again;
        if (again.DecompressStream(source, memory) != result || memory.GetLength() != sink.total)
            std::abort();
    }
    return 0;
}
