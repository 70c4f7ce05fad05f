// Blocks of fixed-size records with a free list.
#include "core/recordblocks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A block is one link word followed by blockSize records.
struct BlockHeader {
    BlockHeader* next;
};

// The link sits in the free record's own first bytes, so records in use carry no overhead.
void* NextFree(void* record)
{
    void* next;
    std::memcpy(&next, record, sizeof(next));
    return next;
}

void SetNextFree(void* record, void* next)
{
    std::memcpy(record, &next, sizeof(next));
}

}  // namespace

void* CRecordBlocks::Take(size_t recordSize)
{
    if (!freeList) {
        size_t count = static_cast<size_t>(blockSize);
        size_t bytes = sizeof(BlockHeader) + count * recordSize;
        auto* block = static_cast<BlockHeader*>(std::malloc(bytes));
        if (!block) {
            std::fputs("Out of memory (record block)\n", stderr);
            std::abort();
        }
        block->next = static_cast<BlockHeader*>(blocks);
        blocks = block;
        auto* records = reinterpret_cast<unsigned char*>(block + 1);
        // Counting down leaves the lowest record on top. With blockSize 3, records 2, 1 and 0 are
        // pushed in turn, so 0 links to 1, 1 to 2, and 2 to null, because the list was empty on
        // entry.
        for (size_t i = count; i-- > 0;) {
            void* record = records + i * recordSize;
            SetNextFree(record, freeList);
            freeList = record;
        }
    }
    void* record = freeList;
    freeList = NextFree(record);
    return record;
}

void CRecordBlocks::Give(void* record)
{
    // This overwrites the first pointer-sized bytes of the record, so the caller must be finished
    // with its contents.
    SetNextFree(record, freeList);
    freeList = record;
}

void CRecordBlocks::FreeAll()
{
    auto* block = static_cast<BlockHeader*>(blocks);
    while (block) {
        // The link must be read before free releases the header that holds it.
        BlockHeader* next = block->next;
        std::free(block);
        block = next;
    }
    blocks = nullptr;
    freeList = nullptr;
}
