// Fixed-size records handed out from blocks and recycled through a free list,
// for list nodes and map associations: steady use does not touch the heap.
#pragma once

#include <cstddef>

#include "platform/types.h"

// Fields in order: free-record list, block chain, records per block. The
// owner keeps its count of records in use and calls FreeAll when it falls
// to zero.
struct CRecordBlocks {
    void* freeList = nullptr;
    void* blocks = nullptr;
    INT blockSize;

    explicit CRecordBlocks(int recordsPerBlock)
        : blockSize(recordsPerBlock < 1 ? 1 : recordsPerBlock) {}

    // A record of recordSize bytes (at least a pointer, pointer-aligned) from
    // the free list; when the list is empty a new block of blockSize records
    // is chained and its records pushed from the last to the first, so the
    // first record of the block is used first. The record's bytes are left
    // as they are: the caller initialises them.
    void* Take(size_t recordSize);
    // Pushes a record back on the free list.
    void Give(void* record);
    // Frees every block; the free list and the chain become empty.
    void FreeAll();
};
