// Huffman packing and unpacking of data files.
#include "core/codec.h"

#include <algorithm>
#include <cstring>

#include "core/stream.h"

namespace {

// Bytes of the stream read ahead to parse the tree: more than the largest
// tree takes (the flag and 511 records of two bytes).
const DWORD kTreeReadAhead = 2000;
// Room for the decoder's 64-bit reads past the last bit byte.
const DWORD kBitsPadding = 8;

inline DWORD ReadLe32(const BYTE* p)
{
    // Each byte is widened before its shift, so the top one does not land in the sign bit of an
    // int.
    return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24;
}

// Eight bytes as one little-endian number, in one load.
inline uint64_t ReadLe64(const BYTE* p)
{
    uint64_t v;
    // The copy allows any alignment, which DecodeBlock needs because it starts at whichever byte
    // holds the next bit.
    std::memcpy(&v, p, sizeof(v));
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

int WriteLe16(CFileStream& stream, int value)
{
    // Only the low 16 bits are kept, so -1 becomes FF FF, the end mark of a packed stream.
    BYTE b[2] = {(BYTE)(value & 0xFF), (BYTE)((value >> 8) & 0xFF)};
    return stream.Write(b, 2);
}

int WriteLe32(CFileStream& stream, DWORD value)
{
    BYTE b[4] = {(BYTE)value, (BYTE)(value >> 8), (BYTE)(value >> 16), (BYTE)(value >> 24)};
    return stream.Write(b, 4);
}

// Reads exactly count bytes or reports a short read.
bool ReadExact(CFileStream& stream, void* buffer, DWORD count)
{
    return stream.Read(buffer, count) == count;
}

}  // namespace

// Ids of inner nodes start at 256, above the byte values that leaves stand for.
CHuffmanCodec::CHuffmanCodec() : m_nextId(256)
{
    std::memset(m_codes, 0, sizeof(m_codes));
}

CHuffmanCodec::~CHuffmanCodec()
{
    ClearNodes();
}

CHuffmanNode* CHuffmanCodec::NewNode(int id, CHuffmanNode* child1, CHuffmanNode* child2, int count)
{
    CHuffmanNode* node = new CHuffmanNode;
    node->id = id;
    node->child1 = child1;
    node->child2 = child2;
    node->count = count;
    return node;
}

void CHuffmanCodec::FreeTree(CHuffmanNode* node)
{
    if (!node)
        return;
    FreeTree(node->child1);
    FreeTree(node->child2);
    delete node;
}

// Every element of the node list is the root of its own tree.
void CHuffmanCodec::ClearNodes()
{
    // The array does not delete what it points to, so the trees are freed here before the list is
    // emptied. The decode arrays describe the same tree and are dropped with it.
    for (int i = 0; i < m_nodes.GetSize(); ++i)
        FreeTree(m_nodes[i]);
    m_nodes.RemoveAll();
    m_child1.clear();
    m_child2.clear();
    m_leafByte.clear();
    m_table.clear();
}

// Reading the tree ---------------------------------------------------------

CHuffmanNode* CHuffmanCodec::ReadNode(CByteCursor& cursor, int& budget)
{
    // The budget is shared by the whole recursion, so it limits both the number of nodes and the
    // depth a damaged stream can cause.
    if (budget <= 0 || cursor.size - cursor.position < 2)
        return nullptr;
    --budget;
    int record = cursor.data[cursor.position] | cursor.data[cursor.position + 1] << 8;
    cursor.position += 2;
    // A clear top bit marks a leaf whose byte is the low half: 0x0041 is the leaf for 0x41. A set
    // bit, as in 0x8100, marks an inner node followed by its two subtrees. Leaf ids are sign
    // extended as in InitLeaves, so 0xFF is held as -1 and cast back to BYTE where it is used.
    if (!(record & 0x8000))
        return NewNode((int)(int8_t)(record & 0xFF), nullptr, nullptr, 0);
    CHuffmanNode* child1 = ReadNode(cursor, budget);
    if (!child1)
        return nullptr;
    CHuffmanNode* child2 = ReadNode(cursor, budget);
    if (!child2) {
        // No parent owns the first subtree yet, so it would leak if the second one failed.
        FreeTree(child1);
        return nullptr;
    }
    return NewNode(record & 0x7FFF, child1, child2, 0);
}

// Returns -1 for damaged data, 0 when no tree follows, otherwise the flag. The old tree survives a
// flag of 0, but is already gone when parsing a new one fails.
int CHuffmanCodec::ReadTree(CByteCursor& cursor)
{
    if (cursor.position >= cursor.size)
        return -1;
    int flag = cursor.data[cursor.position++];
    if (flag == 0)
        return 0;
    ClearNodes();
    int budget = PACKED_TREE_MAX_NODES;
    CHuffmanNode* root = ReadNode(cursor, budget);
    if (!root)
        return -1;
    m_nodes.Add(root);
    BuildDecodeTable();
    return flag;
}

// Flattens the tree into index arrays and a lookup table, so that DecodeBlock resolves codes of up
// to kDecodeBits bits in one step. It must run again whenever the tree changes.
void CHuffmanCodec::BuildDecodeTable()
{
    m_child1.clear();
    m_child2.clear();
    m_leafByte.clear();
    m_table.clear();
    CHuffmanNode* root = Root();
    if (!root)
        return;

    // Number the nodes in preorder, the root first.
    std::vector<const CHuffmanNode*> order;
    std::vector<const CHuffmanNode*> pending{root};
    while (!pending.empty()) {
        const CHuffmanNode* node = pending.back();
        pending.pop_back();
        order.push_back(node);
        if (node->child1) {
            // The second child is pushed first so that the first is popped first, which gives
            // preorder and puts the root at index 0.
            pending.push_back(node->child2);
            pending.push_back(node->child1);
        }
    }
    size_t count = order.size();
    // A child index of -1 marks a leaf; the walks below and in DecodeBlock stop on it.
    m_child1.assign(count, -1);
    m_child2.assign(count, -1);
    m_leafByte.assign(count, 0);
    auto indexOf = [&](const CHuffmanNode* node) {
        return (int16_t)(std::find(order.begin(), order.end(), node) - order.begin());
    };
    for (size_t i = 0; i < count; ++i) {
        const CHuffmanNode* node = order[i];
        if (node->child1) {
            m_child1[i] = indexOf(node->child1);
            m_child2[i] = indexOf(node->child2);
        } else {
            m_leafByte[i] = (BYTE)node->id;
        }
    }

    if (m_child1[0] < 0)
        return;  // a root leaf needs no bits
    m_table.resize((size_t)1 << kDecodeBits);
    // The index is the next kDecodeBits bits of the stream, the earliest in the lowest place. A
    // leaf reached by 1 then 0 fills every entry whose low two bits are 01, with bits set to 2, so
    // whatever follows the code does not matter.
    for (DWORD v = 0; v < m_table.size(); ++v) {
        int node = 0;
        int used = 0;
        while (used < kDecodeBits && m_child1[node] >= 0) {
            node = (v >> used) & 1 ? m_child1[node] : m_child2[node];
            ++used;
        }
        DecodeEntry& e = m_table[v];
        if (m_child1[node] < 0) {
            e.target = m_leafByte[node];
            e.bits = (uint8_t)used;
            e.leaf = 1;
        } else {
            // The code is longer than the table covers: the entry names the inner node from which
            // DecodeBlock goes on bit by bit.
            e.target = (uint16_t)node;
            e.bits = (uint8_t)kDecodeBits;
            e.leaf = 0;
        }
    }
}

// Unpacking ------------------------------------------------------------------

DWORD CHuffmanCodec::DecodeBlock(BYTE* output, const BYTE* bits, DWORD nbits, DWORD n)
{
    if (m_child1.empty())
        return 0;
    if (m_child1[0] < 0) {
        // A tree of one leaf: every byte is that leaf, taking no bits.
        std::memset(output, m_leafByte[0], n);
        return n;
    }
    const DecodeEntry* table = m_table.data();
    const int16_t* child1 = m_child1.data();
    const int16_t* child2 = m_child2.data();
    const DWORD mask = ((DWORD)1 << kDecodeBits) - 1;
    DWORD pos = 0;
    for (DWORD i = 0; i < n; ++i) {
        if (pos >= nbits)
            return i;
        // Bit position 13 loads from byte 1 and shifts by 5. At least 57 stream bits remain in the
        // window after the shift.
        uint64_t window = ReadLe64(bits + (pos >> 3)) >> (pos & 7);
        const DecodeEntry& e = table[window & mask];
        pos += e.bits;
        if (e.leaf) {
            // The lookup may have matched padding bits. With 8 valid bits, a 3-bit code starting
            // at bit 6 ends at 9 and is not output; one ending exactly at 8 is.
            if (pos > nbits)
                return i;
            output[i] = (BYTE)e.target;
            continue;
        }
        int node = e.target;
        while (child1[node] >= 0) {
            if (pos >= nbits)
                return i;
            int bit = (bits[pos >> 3] >> (pos & 7)) & 1;
            ++pos;
            node = bit ? child1[node] : child2[node];
        }
        output[i] = m_leafByte[node];
    }
    return n;
}

// Undoes RleCompress. A nonzero byte stands for itself, 0 0 for one zero, and 0 k p followed by p
// bytes for that pattern k times: 00 05 02 41 42 gives 41 42 five times. Input cut off inside a
// group ends the expansion with what is there; output beyond limit returns -1.
int RleExpand(BYTE* output, const BYTE* input, DWORD length, DWORD limit)
{
    DWORD in = 0;
    DWORD out = 0;
    while (in < length) {
        BYTE b = input[in++];
        if (b != 0) {
            if (out >= limit)
                return -1;
            output[out++] = b;
            continue;
        }
        if (in >= length)
            break;
        DWORD k = input[in++];
        if (k == 0) {
            if (out >= limit)
                return -1;
            output[out++] = 0;
            continue;
        }
        if (in >= length)
            break;
        DWORD p = input[in++];
        if (p > length - in)
            break;
        // Both factors are single bytes, so the product cannot overflow, and out never exceeds
        // limit, so the subtraction cannot wrap.
        if (k * p > limit - out)
            return -1;
        for (DWORD r = 0; r < k; ++r) {
            std::memcpy(output + out, input + in, p);
            out += p;
        }
        in += p;
    }
    return (int)out;
}

// The stream holds a 16-bit mark, the 32-bit unpacked size, the tree flag and tree, then blocks
// that each start with a 16-bit length, and -1 at the end. Blocks are written as they are decoded,
// so a failure can leave partial output in the destination.
int CHuffmanCodec::DecompressStream(CFileStream& source, CFileStream& destination)
{
    BYTE header[6];
    if (!ReadExact(source, header, 2) || (header[0] | header[1] << 8) != PACKED_STREAM_MAGIC)
        return 0;
    if (!ReadExact(source, header + 2, 4))
        return 0;
    DWORD remaining = ReadLe32(header + 2);

    BYTE treeBytes[kTreeReadAhead];
    DWORD start = source.GetPosition();
    CByteCursor cursor = {treeBytes, source.Read(treeBytes, kTreeReadAhead), 0};
    // A flag of 0 brings no tree: the stream ends, even on a codec that still
    // holds the tree of an earlier stream.
    if (ReadTree(cursor) <= 0 || !Root())
        return 0;  // damaged, or no tree to decode with
    // The read ahead usually runs past the tree into the first blocks, so the source goes back to
    // the first byte after it. A tree of three nodes takes 1 + 3 * 2 = 7 bytes.
    source.Seek((LONG)(start + cursor.position), 0);

    // The packed bytes of a block, their expansion into code bits (with room
    // for the decoder's reads past the end) and the decoded block.
    BYTE packed[PACKED_RLE_LIMIT];
    BYTE bits[PACKED_BITS_LIMIT + kBitsPadding];
    BYTE block[PACKED_BLOCK_SIZE];
    for (;;) {
        BYTE lb[2];
        if (!ReadExact(source, lb, 2))
            return 0;
        int L = (int16_t)(lb[0] | lb[1] << 8);
        if (L == -1)
            break;
        DWORD n = std::min<DWORD>(remaining, PACKED_BLOCK_SIZE);
        // Length 0 marks a block stored unpacked, whose size follows from the bytes still due.
        if (L == 0) {
            if (!ReadExact(source, block, n))
                return 0;
        } else if (L > 0 && L <= PACKED_RLE_LIMIT) {
            if (!ReadExact(source, packed, (DWORD)L))
                return 0;
            // The limit is one below PACKED_BITS_LIMIT because EncodeBlock refuses to fill its
            // buffer completely.
            int expanded = RleExpand(bits, packed, (DWORD)L, PACKED_BITS_LIMIT - 1);
            if (expanded < 0)
                return 0;
            // Gives the decoder's wide loads defined bytes after the last code byte.
            std::memset(bits + expanded, 0, kBitsPadding);
            DWORD decoded = DecodeBlock(block, bits, (DWORD)expanded * 8, n);
            if (decoded < n) {
                destination.Write(block, decoded);
                return 0;
            }
        } else {
            return 0;  // no packer writes such a length
        }
        if (n && !destination.Write(block, n))
            return 0;
        remaining -= n;
    }
    // An end mark that comes before the announced size is reached counts as failure.
    return remaining == 0 ? 1 : 0;
}

// Packing --------------------------------------------------------------------

void CHuffmanCodec::InitLeaves()
{
    ClearNodes();
    // Leaf b sits at index b, which lets the counting use the byte itself as index. This holds
    // only until BuildTree replaces the list.
    for (int b = 0; b < 256; ++b)
        m_nodes.Add(NewNode((int)(int8_t)b, nullptr, nullptr, 0));
}

void CHuffmanCodec::Count(BYTE value)
{
    if (value < m_nodes.GetSize())
        m_nodes[value]->count++;
}

// Joins the two nodes with the lowest counts until one is left. Counts c 1, b 2 and a 5 first join
// c and b into a node of 3, then that node and a into a root of 8. Frequent bytes thus end up near
// the root, with short codes.
void CHuffmanCodec::BuildTree()
{
    std::vector<CHuffmanNode*> live;
    for (int i = 0; i < m_nodes.GetSize(); ++i) {
        CHuffmanNode* node = m_nodes[i];
        // Bytes that do not occur get no leaf and no code. Their pointers stay in m_nodes until
        // the list is emptied below, so it must not be used in between.
        if (!node->child1 && node->count == 0)
            FreeTree(node);
        else
            live.push_back(node);
    }
    // The new node goes first; a stable sort keeps it first among equal
    // counts, so the same input always gives the same tree.
    while (live.size() > 1) {
        std::stable_sort(live.begin(), live.end(),
                         [](const CHuffmanNode* a, const CHuffmanNode* b) { return a->count < b->count; });
        CHuffmanNode* a = live[0];
        CHuffmanNode* b = live[1];
        live.erase(live.begin(), live.begin() + 2);
        live.insert(live.begin(), NewNode(m_nextId++, a, b, a->count + b->count));
    }
    m_nodes.RemoveAll();
    for (CHuffmanNode* node : live)
        m_nodes.Add(node);
}

void CHuffmanCodec::AssignCode(const CHuffmanNode* node, DWORD code, DWORD depth)
{
    if (!node->child1) {
        m_codes[(BYTE)node->id].code = code;
        m_codes[(BYTE)node->id].length = depth;
        return;
    }
    // The choice at each depth becomes the code bit of that number, 1 for the first child and 0
    // for the second, which is the order the decoder reads. In the tree built from counts 1, 2 and
    // 5, a gets 0 in one bit, b gets 1 and c gets 3, both in two bits.
    AssignCode(node->child2, code, depth + 1);
    // Shifting a 32-bit value by 32 or more is undefined, so deeper bits are left out. The length
    // still grows, and EncodeBlock rejects such codes by it.
    AssignCode(node->child1, depth < 32 ? code | (DWORD)1 << depth : code, depth + 1);
}

void CHuffmanCodec::AssignCodes()
{
    // Bytes outside the tree keep length 0, which EncodeBlock takes as having no code.
    std::memset(m_codes, 0, sizeof(m_codes));
    if (Root())
        AssignCode(Root(), 0, 0);
}

// Returns 0 when the block cannot be coded or does not fit; CompressStream then stores it
// unpacked.
int CHuffmanCodec::EncodeBlock(const BYTE* input, BYTE* output, DWORD n, DWORD limit, DWORD* bytesOut)
{
    uint64_t acc = 0;
    DWORD accBits = 0;
    DWORD out = 0;
    for (DWORD i = 0; i < n; ++i) {
        const CCodePair& c = m_codes[input[i]];
        // Length 0 is a byte without a code (or the only byte of the file);
        // a code of 32 bits or more cannot be represented.
        if (c.length == 0 || c.length >= 32)
            return 0;
        // At most 7 bits are left over from before and a code has at most 31, so 64 bits are
        // ample. With codes a 0, b 1 and c 3 of 1, 2 and 2 bits, the input a b c gives 0 + 2 + 24
        // = 0x1A.
        acc |= (uint64_t)c.code << accBits;
        accBits += c.length;
        while (accBits >= 8) {
            if (out >= limit)
                return 0;
            output[out++] = (BYTE)acc;
            acc >>= 8;
            accBits -= 8;
        }
    }
    // The last byte is filled up with zero bits. The decoder does not mistake them for codes
    // because it stops after the block's byte count.
    if (accBits) {
        if (out >= limit)
            return 0;
        output[out++] = (BYTE)acc;
    }
    if (out >= limit)
        return 0;
    *bytesOut = out;
    return 1;
}

// The output needs room for twice the length: each single zero takes two bytes, while a repeated
// pattern never grows.
DWORD RleCompress(const BYTE* input, BYTE* output, DWORD length)
{
    DWORD in = 0;
    DWORD out = 0;
    while (in < length) {
        bool taken = false;
        // The shortest pattern that repeats often enough is taken, so seven bytes of 20 become 00
        // 07 01 20.
        for (DWORD p = 1; p <= 15 && p <= length - in; ++p) {
            DWORD k = 1;
            while (k < 255 && (uint64_t)in + (uint64_t)(k + 1) * p <= length &&
                   std::memcmp(input + in, input + in + k * p, p) == 0)
                ++k;
            // Four copies are the least that never costs space: 3 + p bytes replace at least 4 *
            // p. It also keeps the count from being 0, which would read as an escaped zero.
            if (k >= 4) {
                output[out++] = 0;
                output[out++] = (BYTE)k;
                output[out++] = (BYTE)p;
                std::memcpy(output + out, input + in, p);
                out += p;
                in += k * p;
                taken = true;
                break;
            }
        }
        if (taken)
            continue;
        BYTE b = input[in++];
        output[out++] = b;
        if (b == 0)
            output[out++] = 0;
    }
    return out;
}

int CHuffmanCodec::WriteNode(CFileStream& stream, const CHuffmanNode* node)
{
    // The mask clears the top bit of negative leaf ids, which would otherwise mark an inner node:
    // -1 is written as 0x7FFF and read back through its low byte.
    if (!node->child1)
        return WriteLe16(stream, node->id & 0x7FFF);
    return WriteLe16(stream, (node->id & 0x7FFF) | 0x8000) && WriteNode(stream, node->child1) &&
           WriteNode(stream, node->child2);
}

int CHuffmanCodec::WriteTree(CFileStream& stream)
{
    BYTE flag = 1;
    if (!stream.Write(&flag, 1))
        return 0;
    // An empty source has no tree; one leaf keeps the stream readable.
    if (!Root())
        return WriteLe16(stream, 0);
    return WriteNode(stream, Root());
}

// Reads the source twice from its beginning, first to count bytes and then to code them, so it
// must be seekable and stay unchanged. The destination is written from its current position.
int CHuffmanCodec::CompressStream(CFileStream& source, CFileStream& destination)
{
    if (!WriteLe16(destination, PACKED_STREAM_MAGIC))
        return 0;
    InitLeaves();
    BYTE chunk[16384];
    DWORD total = 0;
    source.SeekToBegin();
    for (;;) {
        DWORD got = source.Read(chunk, sizeof(chunk));
        if (got == 0)
            break;
        for (DWORD i = 0; i < got; ++i)
            m_nodes[chunk[i]]->count++;
        total += got;
    }
    BuildTree();
    AssignCodes();
    if (!WriteLe32(destination, total) || !WriteTree(destination))
        return 0;

    BYTE block[PACKED_BLOCK_SIZE];
    BYTE bits[PACKED_BITS_LIMIT];
    // Sized for the worst case of RleCompress, in which every code byte is zero and stands alone.
    BYTE packed[2 * PACKED_BITS_LIMIT];
    source.SeekToBegin();
    for (DWORD left = total; left > 0;) {
        DWORD n = source.Read(block, std::min<DWORD>(left, PACKED_BLOCK_SIZE));
        if (n == 0)
            break;
        left -= n;
        DWORD nbytes = 0;
        // Each block starts on a new byte and is coded on its own, so one that fails is stored raw
        // without affecting the others. A coded block has at least one byte, so its length cannot
        // be mistaken for the raw mark 0.
        if (EncodeBlock(block, bits, n, PACKED_BITS_LIMIT, &nbytes)) {
            DWORD L = RleCompress(bits, packed, nbytes);
            if (!WriteLe16(destination, (int)L) || !destination.Write(packed, L))
                return 0;
        } else {
            if (!WriteLe16(destination, 0) || !destination.Write(block, n))
                return 0;
        }
    }
    return WriteLe16(destination, -1);
}
