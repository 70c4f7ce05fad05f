// Doubly linked list of pointers with block-allocated nodes.
#include "core/list.h"

// Keeps pointers in order in a doubly linked list whose nodes are taken from and given back to
// m_blocks. Adding fills a fresh node and hooks it behind the tail; both removals first repair the
// neighbours or the head and tail, then hand the node to FreeNode. When the count reaches zero,
// FreeNode calls RemoveAll, so no node pointer may be used after that.
CPointerListNode* CPointerList::NewNode()
{
    auto* node = static_cast<CPointerListNode*>(m_blocks.Take(sizeof(CPointerListNode)));
    m_nCount++;
    node->next = nullptr;
    node->prev = nullptr;
    node->data = nullptr;
    return node;
}

void CPointerList::FreeNode(CPointerListNode* node)
{
    m_blocks.Give(node);
    m_nCount--;
    if (m_nCount <= 0)
        RemoveAll();
}

CPointerListNode* CPointerList::AddTail(void* data)
{
    CPointerListNode* node = NewNode();
    node->data = data;
    node->prev = m_pTail;
    if (m_pTail)
        m_pTail->next = node;
    else
        m_pHead = node;
    m_pTail = node;
    return node;
}

void* CPointerList::RemoveHead()
{
    CPointerListNode* node = m_pHead;
    if (!node)
        return nullptr;
    // The data is read out first because FreeNode recycles the node and may free its block.
    void* data = node->data;
    m_pHead = node->next;
    if (m_pHead)
        m_pHead->prev = nullptr;
    else
        m_pTail = nullptr;
    FreeNode(node);
    return data;
}

void CPointerList::RemoveAt(CPointerListNode* node)
{
    if (!node)
        return;
    if (node->prev)
        node->prev->next = node->next;
    else
        m_pHead = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        m_pTail = node->prev;
    FreeNode(node);
}

void CPointerList::RemoveAll()
{
    m_pHead = nullptr;
    m_pTail = nullptr;
    m_nCount = 0;
    m_blocks.FreeAll();
}
