// Packing and unpacking of packed streams: round trips, the stream's own
// edge cases, and damaged or cut streams that must end cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/codec.h"
#include "core/stream.h"
#include "platform/rand.h"

namespace {

typedef std::vector<BYTE> Bytes;

Bytes Pack(const Bytes& data)
{
    CMemoryStream source, packed;
    if (!data.empty())
        source.Write(data.data(), (DWORD)data.size());
    CHuffmanCodec codec;
    EXPECT_EQ(codec.CompressStream(source, packed), 1);
    return Bytes(packed.m_pBuffer, packed.m_pBuffer + packed.m_nSize);
}

struct Unpacked {
    int result;
    Bytes data;
};

Unpacked Unpack(const Bytes& stream)
{
    CMemoryStream source, dest;
    if (!stream.empty())
        source.Write(stream.data(), (DWORD)stream.size());
    source.SeekToBegin();
    CHuffmanCodec codec;
    Unpacked u;
    u.result = codec.DecompressStream(source, dest);
    u.data.assign(dest.m_pBuffer, dest.m_pBuffer + dest.m_nSize);
    return u;
}

// The block lengths L of a packed stream, its end mark included.
std::vector<int> BlockLengths(const Bytes& s)
{
    DWORD remaining = s.at(2) | s.at(3) << 8 | s.at(4) << 16 | (DWORD)s.at(5) << 24;
    size_t pos = 7;
    int open = 1;  // records still to read in preorder
    while (open > 0) {
        int record = s.at(pos) | s.at(pos + 1) << 8;
        pos += 2;
        open += (record & 0x8000) ? 1 : -1;
    }
    std::vector<int> lengths;
    for (;;) {
        int L = (int16_t)(s.at(pos) | s.at(pos + 1) << 8);
        pos += 2;
        lengths.push_back(L);
        if (L == -1)
            break;
        DWORD n = std::min<DWORD>(remaining, 2048);
        pos += L > 0 ? (size_t)L : n;
        remaining -= n;
    }
    return lengths;
}

Bytes RandomBytes(size_t n, int mask)
{
    Bytes b(n);
    plat::srand(7);
    for (auto& v : b)
        v = (BYTE)(plat::rand() & mask);
    return b;
}

Bytes Header(DWORD length)
{
    return {0x23, 0x37, (BYTE)length, (BYTE)(length >> 8), (BYTE)(length >> 16), (BYTE)(length >> 24)};
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A tree of three nodes: child1 is the byte 0x80 (leaf record 0x7F80, code
// bit 1), child2 the byte 0x41 (code bit 0).
const Bytes kTwoLeafTree = {0x01, 0x00, 0x81, 0x80, 0x7F, 0x41, 0x00};

}  // namespace

TEST(Codec, RoundTrips)
{
    Bytes zeroHeavy(10000, 0);
    for (size_t i = 0; i < zeroHeavy.size(); i += 37)
        zeroHeavy[i] = (BYTE)i;
    Bytes allValues;
    for (int r = 0; r < 40; ++r)
        for (int b = 0; b < 256; ++b)
            allValues.push_back((BYTE)(b * 7 + r));
    Bytes text;
    const char* line = "The quick brown fox jumps over the lazy dog. 0123456789\r\n";
    while (text.size() < 20000)
        text.insert(text.end(), line, line + std::strlen(line));

    struct Case {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0x5A}},
        {"six 0x41", Bytes(6, 0x41)},
        {"2049 bytes", RandomBytes(2049, 0x0F)},
        {"random", RandomBytes(9000, 0xFF)},
        {"zero heavy", zeroHeavy},
        {"all byte values", allValues},
        {"text", text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes packed = Pack(c.data);
        Unpacked u = Unpack(packed);
        EXPECT_EQ(u.result, 1);
        EXPECT_EQ(u.data, c.data);
    }
}

TEST(Codec, BlockLayout)
{
    // An empty source: a tree of one leaf and the end mark.
    Bytes empty = Pack({});
    EXPECT_EQ(empty, (Header(0) + Bytes{0x01, 0x00, 0x00, 0xFF, 0xFF}));

    // One byte value only: a tree of one leaf, no byte has a code, stored.
    Bytes six = Pack(Bytes(6, 0x41));
    EXPECT_EQ(six, (Header(6) + Bytes{0x01, 0x41, 0x00, 0x00, 0x00, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0xFF, 0xFF}));

    // 2049 bytes: two packed blocks, the second holding one byte.
    std::vector<int> lengths = BlockLengths(Pack(RandomBytes(2049, 0x0F)));
    ASSERT_EQ(lengths.size(), 3u);
    EXPECT_GT(lengths[0], 0);
    EXPECT_EQ(lengths[1], 1);
    EXPECT_EQ(lengths[2], -1);

    // Bytes 0 to 12 with halving counts push a block of 240 rare byte values
    // about 19 bits deep: its bits would take more than 4096 bytes, so it is
    // stored, and still unpacks.
    Bytes skewed;
    for (int v = 0; v <= 12; ++v)
        skewed.insert(skewed.end(), (size_t)1 << (21 - v), (BYTE)v);
    skewed.insert(skewed.end(), 512, 0);
    for (int i = 0; i < 2048; ++i)
        skewed.push_back((BYTE)(16 + i % 240));
    Bytes packed = Pack(skewed);
    lengths = BlockLengths(packed);
    ASSERT_EQ(lengths.size(), 2050u);
    EXPECT_GT(lengths[2047], 0);
    EXPECT_EQ(lengths[2048], 0);
    EXPECT_EQ(Unpack(packed).data, skewed);
}

TEST(Codec, RunLengthData)
{
    BYTE out[64];
    const BYTE zero[] = {0, 0};
    ASSERT_EQ(RleExpand(out, zero, 2, sizeof(out)), 1);
    EXPECT_EQ(out[0], 0);
    const BYTE run[] = {0, 4, 2, 0x41, 0x42};
    ASSERT_EQ(RleExpand(out, run, 5, sizeof(out)), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], i % 2 ? 0x42 : 0x41);
    // An expansion past the limit is refused; a cut escape just ends.
    EXPECT_EQ(RleExpand(out, run, 5, 7), -1);
    const BYTE cut[] = {7, 0, 4, 2, 0x41};
    EXPECT_EQ(RleExpand(out, cut, 5, sizeof(out)), 1);

    // Packing finds the first pattern length with four copies.
    const BYTE in[] = {1, 2, 1, 2, 1, 2, 1, 2, 0, 9};
    BYTE packed[20];
    DWORD L = RleCompress(in, packed, sizeof(in));
    EXPECT_EQ(Bytes(packed, packed + L), (Bytes{0, 4, 2, 1, 2, 0, 0, 9}));
}

TEST(Codec, HandMadeStreams)
{
    // Leaf 0x7F80 is the byte 0x80; bits 1,0,1 give 0x80 0x41 0x80.
    Unpacked u = Unpack(Header(3) + kTwoLeafTree + Bytes{0x01, 0x00, 0x05, 0xFF, 0xFF});
    EXPECT_EQ(u.result, 1);
    EXPECT_EQ(u.data, (Bytes{0x80, 0x41, 0x80}));

    // A stored block unpacks byte for byte.
    u = Unpack(Header(3) + kTwoLeafTree + Bytes{0x00, 0x00, 9, 8, 7, 0xFF, 0xFF});
    EXPECT_EQ(u.result, 1);
    EXPECT_EQ(u.data, (Bytes{9, 8, 7}));

    // A tree of one leaf decodes every byte of a packed block to the leaf.
    u = Unpack(Header(4) + Bytes{0x01, 0x33, 0x00, 0x01, 0x00, 0x01, 0xFF, 0xFF});
    EXPECT_EQ(u.result, 1);
    EXPECT_EQ(u.data, Bytes(4, 0x33));
}

TEST(Codec, DamagedStreamsEnd)
{
    Bytes runs;  // 0, 255, 15 and a pattern: 3825 bytes of expansion
    for (int i = 0; i < 2; ++i) {
        runs.insert(runs.end(), {0, 255, 15});
        runs.insert(runs.end(), 15, 0x55);
    }
    Bytes tooManyNodes = {0x01};
    for (int i = 0; i < 600; ++i)
        tooManyNodes.insert(tooManyNodes.end(), {0x00, 0x81});

    struct Case {
        const char* name;
        Bytes stream;
        Bytes output;  // what was decoded before the damage
    } cases[] = {
        {"wrong magic", Bytes{0x24, 0x37} + Bytes(20, 0), {}},
        {"tree flag 0: no tree to decode with", Header(1) + Bytes{0x00, 0x00, 0x00, 0x41, 0xFF, 0xFF}, {}},
        {"more nodes than a full tree", Header(1) + tooManyNodes, {}},
        {"tree cut short", Header(1) + Bytes{0x01, 0x00, 0x81, 0x80, 0x7F}, {}},
        {"block length above 8190",
         Header(1) + kTwoLeafTree + Bytes{0xFF, 0x1F} + Bytes(8191, 0x05) + Bytes{0xFF, 0xFF}, {}},
        {"expansion of 4096 bytes or more",
         Header(2048) + kTwoLeafTree + Bytes{(BYTE)runs.size(), 0x00} + runs + Bytes{0xFF, 0xFF}, {}},
        {"bits run out", Header(2048) + kTwoLeafTree + Bytes{0x01, 0x00, 0x05, 0xFF, 0xFF},
         {0x80, 0x41, 0x80, 0x41, 0x41, 0x41, 0x41, 0x41}},
        {"negative block length", Header(1) + kTwoLeafTree + Bytes{0xFE, 0xFF, 0x00}, {}},
        {"no end mark", Header(3) + kTwoLeafTree + Bytes{0x00, 0x00, 9, 8, 7}, {9, 8, 7}},
        // Blocks beyond the announced length are empty: nothing past it is
        // read as block data.
        {"more blocks than the length",
         Header(3) + kTwoLeafTree + Bytes{0x00, 0x00, 9, 8, 7, 0x00, 0x00} + Bytes(2048, 0x58) + Bytes{0xFF, 0xFF},
         {9, 8, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unpacked u = Unpack(c.stream);
        EXPECT_EQ(u.result, 0);
        EXPECT_EQ(u.data, c.output);
    }
}

TEST(Codec, TreeFlagZeroEndsTheStreamOnAUsedCodec)
{
    // The codec keeps the tree of the stream it unpacked before; a stream
    // without a tree must not be decoded with it.
    CHuffmanCodec codec;
    CMemoryStream first, sink;
    Bytes good = Header(3) + kTwoLeafTree + Bytes{0x01, 0x00, 0x05, 0xFF, 0xFF};
    first.Write(good.data(), (DWORD)good.size());
    first.SeekToBegin();
    ASSERT_EQ(codec.DecompressStream(first, sink), 1);

    CMemoryStream second, dest;
    Bytes noTree = Header(3) + Bytes{0x00, 0x01, 0x00, 0x05, 0xFF, 0xFF};
    second.Write(noTree.data(), (DWORD)noTree.size());
    second.SeekToBegin();
    EXPECT_EQ(codec.DecompressStream(second, dest), 0);
    EXPECT_EQ(dest.GetLength(), 0u);
}

TEST(Codec, EveryPrefixEndsCleanly)
{
    Bytes data = RandomBytes(5000, 0x07);
    data.insert(data.end(), 3000, 0x00);
    Bytes packed = Pack(data);
    ASSERT_GT(BlockLengths(packed).size(), 3u);
    for (size_t n = 0; n < packed.size(); ++n) {
        Unpacked u = Unpack(Bytes(packed.begin(), packed.begin() + n));
        ASSERT_EQ(u.result, 0) << "prefix " << n;
        ASSERT_LE(u.data.size(), data.size());
        ASSERT_TRUE(std::equal(u.data.begin(), u.data.end(), data.begin())) << "prefix " << n;
    }
    EXPECT_EQ(Unpack(packed).result, 1);
}

TEST(Codec, CodesOf32BitsOrMoreAreStored)
{
    // Fibonacci counts build a chain: 34 byte values give codes up to 33 bits.
    CHuffmanCodec codec;
    codec.InitLeaves();
    int a = 1, b = 1;
    codec.m_nodes[0]->count = 1;
    for (int v = 1; v < 34; ++v) {
        codec.m_nodes[v]->count = a;
        int next = a + b;
        a = b;
        b = next;
    }
    codec.BuildTree();
    codec.AssignCodes();
    ASSERT_GE(codec.Code(0).length, 32u);
    ASSERT_LT(codec.Code(33).length, 32u);

    BYTE bits[PACKED_BITS_LIMIT];
    DWORD nbytes = 0;
    const BYTE shortCodes[] = {33, 32, 31};
    EXPECT_EQ(codec.EncodeBlock(shortCodes, bits, 3, PACKED_BITS_LIMIT, &nbytes), 1);
    const BYTE deep[] = {33, 0};
    EXPECT_EQ(codec.EncodeBlock(deep, bits, 2, PACKED_BITS_LIMIT, &nbytes), 0);
}
