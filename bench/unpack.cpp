// Unpacking speed: a packed data file expanded from memory into a fresh
// memory stream, as CDataFile::Open does for archive entries and ".cmp"
// files. Bytes processed = unpacked bytes, so the report shows MB/s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/stream.h"

namespace {

// Text much like an aircraft or scenery description.
std::vector<BYTE> MakeText(size_t size)
{
    std::vector<BYTE> out;
    uint32_t s = 1;
    char line[96];
    while (out.size() < size) {
        s = s * 214013 + 2531011;
        int n = std::snprintf(line, sizeof(line), "WING %d, %d.%03d, %d, -%d.%02d ; section %u\r\n",
                              (int)(s >> 16) % 40, (int)(s >> 8) % 9, (int)s % 1000, (int)(s >> 20) % 7,
                              (int)(s >> 12) % 3, (int)(s >> 4) % 100, (unsigned)(s >> 24));
        out.insert(out.end(), line, line + n);
    }
    out.resize(size);
    return out;
}

// Binary records much like a model: small integers, many zero bytes.
std::vector<BYTE> MakeBinary(size_t size)
{
    std::vector<BYTE> out(size);
    uint32_t s = 7;
    for (size_t i = 0; i < size; ++i) {
        s = s * 214013 + 2531011;
        uint32_t r = (s >> 16) & 0x7FFF;
        out[i] = (i % 4 >= 2) ? (r % 5 == 0 ? 0xFF : 0) : (BYTE)(r % 64);
    }
    return out;
}

void BenchUnpack(benchmark::State& state, const std::vector<BYTE>& data)
{
    CMemoryStream source, packed;
    source.Write(data.data(), (DWORD)data.size());
    CHuffmanCodec packer;
    packer.CompressStream(source, packed);
    for (auto _ : state) {
        packed.SeekToBegin();
        CMemoryStream out;
        CHuffmanCodec codec;
        codec.DecompressStream(packed, out);
        benchmark::DoNotOptimize(out.m_pBuffer);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
    state.counters["ratio"] = (double)packed.GetLength() / (double)data.size();
}

void BM_UnpackText(benchmark::State& state)
{
    static const std::vector<BYTE> data = MakeText(4 << 20);
    BenchUnpack(state, data);
}

void BM_UnpackBinary(benchmark::State& state)
{
    static const std::vector<BYTE> data = MakeBinary(4 << 20);
    BenchUnpack(state, data);
}

}  // namespace

BENCHMARK(BM_UnpackText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackBinary)->Unit(benchmark::kMillisecond);
