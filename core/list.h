// A doubly linked list of pointers. Nodes come from blocks of blockSize
// records recycled through a free list; when the last node goes, every block
// is freed. The list never deletes what its pointers point to.
#pragma once

#include "core/recordblocks.h"
#include "platform/types.h"

struct CPointerListNode {
    CPointerListNode* next;
    CPointerListNode* prev;
    void* data;
};

class CPointerList {
public:
    explicit CPointerList(int blockSize = 10) : m_blocks(blockSize) {}
    ~CPointerList() { RemoveAll(); }
    CPointerList(const CPointerList&) = delete;
    CPointerList& operator=(const CPointerList&) = delete;

    // Appends data; returns its node.
    CPointerListNode* AddTail(void* data);
    // Takes the first node off and returns its data (null for an empty list).
    void* RemoveHead();
    // Unlinks node from the list and recycles it.
    void RemoveAt(CPointerListNode* node);
    // Drops every node and frees every block.
    void RemoveAll();

    CPointerListNode* GetHead() const { return m_pHead; }
    CPointerListNode* GetTail() const { return m_pTail; }
    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

private:
    CPointerListNode* NewNode();
    void FreeNode(CPointerListNode* node);

    // Fields in order: head, tail, count, then the free-node list, the block
    // chain and the block size.
    CPointerListNode* m_pHead = nullptr;
    CPointerListNode* m_pTail = nullptr;
    INT m_nCount = 0;
    CRecordBlocks m_blocks;
};
