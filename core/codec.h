// The packed-file codec: one Huffman code tree for a whole file, then the
// data in blocks of 2048 bytes, each coded with the tree and run-length
// packed, or stored as it is when coding does not pay. Archive entries and
// ".cmp" files hold this stream.
#pragma once

#include <vector>

#include "core/array.h"
#include "platform/types.h"

class CFileStream;

#define PACKED_STREAM_MAGIC 0x3723
#define PACKED_BLOCK_SIZE 2048
// A block's code bits always take fewer bytes than this.
#define PACKED_BITS_LIMIT 4096
// Run-length data of such a bit string is at most twice its size.
#define PACKED_RLE_LIMIT (2 * (PACKED_BITS_LIMIT - 1))
// A full tree over 256 byte values.
#define PACKED_TREE_MAX_NODES 511

struct CHuffmanNode {
    // A leaf holds its byte as a signed 8-bit value; an internal node its
    // creation number from 256.
    int id;
    CHuffmanNode* child1;
    CHuffmanNode* child2;
    int count;
};

struct CCodePair {
    DWORD code;
    DWORD length;
};

// Reads the bytes of a buffer in order without passing its end.
struct CByteCursor {
    const BYTE* data;
    DWORD size;
    DWORD position;
};

class CHuffmanCodec {
public:
    CHuffmanCodec();
    ~CHuffmanCodec();

    // Unpacks the packed stream at the source's position into the destination
    // from its position onward. Returns 1 when the whole stream was read to
    // its end mark and gave the length it announces; 0 when the source does
    // not begin with the magic (nothing is written then) or the stream is
    // damaged or cut short (what could be decoded has been written).
    int DecompressStream(CFileStream& source, CFileStream& destination);
    // Packs the whole source stream into the destination at its position.
    // Returns 1, or 0 when a write failed.
    int CompressStream(CFileStream& source, CFileStream& destination);

    // Returns the tree flag. With a flag of 0 the nodes stay as they are;
    // otherwise they are replaced by the tree read. Returns -1 when the tree
    // is damaged: more nodes than a full tree has, or records beyond the
    // bytes available (no tree is kept then).
    int ReadTree(CByteCursor& cursor);
    int WriteTree(CFileStream& stream);

    // Decodes up to n bytes from nbits code bits (the buffer holds at least
    // 8 readable bytes past the last bit byte). Returns the bytes decoded,
    // fewer than n when the bits run out.
    DWORD DecodeBlock(BYTE* output, const BYTE* bits, DWORD nbits, DWORD n);
    // Returns 1 when every byte has a code and the bits take fewer than
    // limit bytes (output holds limit bytes), else 0.
    int EncodeBlock(const BYTE* input, BYTE* output, DWORD n, DWORD limit, DWORD* bytesOut);

    // The packer's steps.
    void InitLeaves();
    void Count(BYTE value);
    void BuildTree();
    void AssignCodes();
    void ClearNodes();
    void FreeTree(CHuffmanNode* node);

    CHuffmanNode* Root() const { return m_nodes.GetSize() ? m_nodes[0] : nullptr; }
    const CCodePair& Code(BYTE value) const { return m_codes[value]; }

    // Every node the codec owns; after a tree is built or read, element 0 is
    // the root.
    CTypedPtrArray<CHuffmanNode> m_nodes;
    int m_nextId;
    CCodePair m_codes[256];

private:
    CHuffmanNode* NewNode(int id, CHuffmanNode* child1, CHuffmanNode* child2, int count);
    CHuffmanNode* ReadNode(CByteCursor& cursor, int& budget);
    int WriteNode(CFileStream& stream, const CHuffmanNode* node);
    void AssignCode(const CHuffmanNode* node, DWORD code, DWORD depth);
    void BuildDecodeTable();

    // Flat form of the tree for decoding: node 0 is the root; a leaf has
    // child1 = -1 and its byte in m_leafByte.
    std::vector<int16_t> m_child1;
    std::vector<int16_t> m_child2;
    std::vector<BYTE> m_leafByte;
    // Lookup of the first kDecodeBits bits from the root: the leaf reached
    // and the bits it took, or the node reached after all of them.
    static const int kDecodeBits = 10;
    struct DecodeEntry {
        uint16_t target;  // byte value for a leaf, node index otherwise
        uint8_t bits;
        uint8_t leaf;
    };
    std::vector<DecodeEntry> m_table;

    CHuffmanCodec(const CHuffmanCodec&) = delete;
    CHuffmanCodec& operator=(const CHuffmanCodec&) = delete;
};

// Expands run-length data. Stops at the end of the input; returns the bytes
// produced, or -1 when they would exceed limit (the data is damaged).
int RleExpand(BYTE* output, const BYTE* input, DWORD length, DWORD limit);
// Packs bytes (output holds 2 x length bytes); returns the bytes produced.
DWORD RleCompress(const BYTE* input, BYTE* output, DWORD length);
