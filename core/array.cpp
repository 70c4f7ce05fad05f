// The growable array's one algorithm, over elements of any size.
#include "core/array.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Does the memory work for the typed arrays, which pass in their element's size and its init and
// release functions. Slots from m_nSize up to m_nMaxSize hold no valid element: init runs when the
// size grows over a slot, release when it drops below one. Failed allocations end the process, so
// callers of AllocElements need no null check.
unsigned char* Bytes(void* p) { return static_cast<unsigned char*>(p); }

[[noreturn]] void ArrayOutOfMemory()
{
    std::fputs("Out of memory (array)\n", stderr);
    std::abort();
}

void* AllocElements(size_t count, size_t elementSize)
{
    // A wrapped product would yield a block too small for its elements.
    if (elementSize != 0 && count > SIZE_MAX / elementSize)
        ArrayOutOfMemory();
    // malloc may return null for 0 bytes, which would look like a failure.
    void* block = std::malloc(count * elementSize == 0 ? 1 : count * elementSize);
    if (!block)
        ArrayOutOfMemory();
    return block;
}

}  // namespace

void ZeroElements(void* elements, size_t bytes)
{
    std::memset(elements, 0, bytes);
}

void CArrayBlock::DoSetSize(int n, int growBy, const ElementOps& ops)
{
    if (growBy != -1)
        m_nGrowBy = growBy;
    if (n < 0)
        return;  // a caller's slip: leave the array as it is
    size_t size = ops.size;

    // Shrinking to 0 frees the block; a smaller nonzero size keeps the capacity.
    if (n == 0) {
        if (m_pData) {
            if (ops.release)
                ops.release(m_pData, m_nSize);
            std::free(m_pData);
        }
        m_pData = nullptr;
        m_nSize = 0;
        m_nMaxSize = 0;
        return;
    }

    if (!m_pData) {
        m_pData = AllocElements(static_cast<size_t>(n), size);
        ops.init(m_pData, n);
        m_nSize = n;
        m_nMaxSize = n;
        return;
    }

    if (n > m_nMaxSize) {
        int64_t step = m_nGrowBy;
        if (step == 0)
            step = std::clamp<int64_t>(m_nSize / 8, 4, 1024);
        // With no stored step, 100 elements in a capacity of 100 give a step of 12, so asking for
        // 101 allocates 112.
        int64_t capacity = std::max<int64_t>(n, int64_t(m_nMaxSize) + step);
        if (capacity > INT_MAX)
            capacity = INT_MAX;
        void* block = AllocElements(static_cast<size_t>(capacity), size);
        // Moved bytewise: a string element keeps its representation and count.
        std::memcpy(block, m_pData, static_cast<size_t>(m_nSize) * size);
        ops.init(Bytes(block) + static_cast<size_t>(m_nSize) * size, n - m_nSize);
        // Freed without release, because the new block now owns the moved elements.
        std::free(m_pData);
        m_pData = block;
        m_nMaxSize = static_cast<INT>(capacity);
    } else if (n > m_nSize) {
        ops.init(Bytes(m_pData) + static_cast<size_t>(m_nSize) * size, n - m_nSize);
    } else if (n < m_nSize && ops.release) {
        ops.release(Bytes(m_pData) + static_cast<size_t>(n) * size, m_nSize - n);
    }
    m_nSize = n;
}

void CArrayBlock::DoRemoveAt(int index, int count, const ElementOps& ops)
{
    // Only elements that exist are removed.
    if (index < 0 || index >= m_nSize || count <= 0)
        return;
    if (count > m_nSize - index)
        count = m_nSize - index;
    size_t size = ops.size;
    unsigned char* at = Bytes(m_pData) + static_cast<size_t>(index) * size;
    // Release comes first, since the move overwrites these slots.
    if (ops.release)
        ops.release(at, count);
    size_t after = static_cast<size_t>(m_nSize - index - count);
    std::memmove(at, at + static_cast<size_t>(count) * size, after * size);
    m_nSize -= count;
}

void NamedOffsetElements::Init(void* elements, int n)
{
    auto* entries = static_cast<CNamedOffset*>(elements);
    for (int i = 0; i < n; ++i) {
        // The memory is raw, so the string must be constructed before anything assigns to it.
        ConstructStrings(&entries[i].name, 1);
        entries[i].offset = 0;
    }
}

void NamedOffsetElements::Release(void* elements, int n)
{
    auto* entries = static_cast<CNamedOffset*>(elements);
    for (int i = 0; i < n; ++i)
        DestructStrings(&entries[i].name, 1);
}
