// Hash maps with block-allocated associations.
#include "core/map.h"

#include <cstdio>
#include <cstdlib>

// Maps keys to pointers through a table of chained buckets, written once as a template and
// instantiated at the end for integer and string keys. Lookup and operator[] both search through
// GetAssocAt, and operator[] adds a missing key at the head of its chain. The table is allocated
// on the first insertion and released with the blocks when the last association goes, but its size
// is kept for the next one.
template <class Assoc, class Key, class KeyOps>
UINT CHashMapOf<Assoc, Key, KeyOps>::BucketOf(const Key& key) const
{
    UINT size = m_nHashTableSize > 0 ? static_cast<UINT>(m_nHashTableSize) : 1;
    // The shift puts 16 consecutive integer keys in one bucket: with 17 buckets, keys 288 to 303
    // all give 18 % 17 = 1.
    return (KeyOps::Hash(key) >> 4) % size;
}

template <class Assoc, class Key, class KeyOps>
Assoc* CHashMapOf<Assoc, Key, KeyOps>::GetAssocAt(const Key& key, UINT& bucket) const
{
    // The bucket is set even when there is no table yet, because operator[] uses it for the
    // association it then adds.
    bucket = BucketOf(key);
    if (!m_pHashTable)
        return nullptr;
    for (Assoc* assoc = m_pHashTable[bucket]; assoc; assoc = assoc->next) {
        if (KeyOps::Equal(assoc->key, key))
            return assoc;
    }
    return nullptr;
}

template <class Assoc, class Key, class KeyOps>
BOOL CHashMapOf<Assoc, Key, KeyOps>::Lookup(const Key& key, void*& value) const
{
    UINT bucket;
    Assoc* assoc = GetAssocAt(key, bucket);
    if (!assoc)
        return FALSE;
    value = assoc->value;
    return TRUE;
}

template <class Assoc, class Key, class KeyOps>
void*& CHashMapOf<Assoc, Key, KeyOps>::operator[](const Key& key)
{
    UINT bucket;
    Assoc* assoc = GetAssocAt(key, bucket);
    if (assoc)
        return assoc->value;
    // The table is built with the size the bucket was computed from, so that bucket stays valid.
    if (!m_pHashTable)
        InitHashTable(m_nHashTableSize, TRUE);
    assoc = NewAssoc();
    assoc->bucket = bucket;
    assoc->key = key;
    assoc->next = m_pHashTable[bucket];
    m_pHashTable[bucket] = assoc;
    return assoc->value;
}

template <class Assoc, class Key, class KeyOps>
BOOL CHashMapOf<Assoc, Key, KeyOps>::RemoveKey(const Key& key)
{
    if (!m_pHashTable)
        return FALSE;
    // link points at whichever pointer leads to the current association, the bucket slot or the
    // previous next, so the head of a chain needs no case of its own.
    Assoc** link = &m_pHashTable[BucketOf(key)];
    for (Assoc* assoc = *link; assoc; link = &assoc->next, assoc = *link) {
        if (KeyOps::Equal(assoc->key, key)) {
            *link = assoc->next;
            // The association must be unlinked by now: FreeAssoc may call RemoveAll, which would
            // otherwise walk to it and destruct its key again. The table may be gone afterwards,
            // hence the immediate return.
            FreeAssoc(assoc);
            return TRUE;
        }
    }
    return FALSE;
}

template <class Assoc, class Key, class KeyOps>
void CHashMapOf<Assoc, Key, KeyOps>::GetNextAssoc(POSITION& position, Key& key, void*& value) const
{
    Assoc* assoc = reinterpret_cast<Assoc*>(position);
    if (!m_pHashTable || m_nCount == 0 || !assoc) {
        position = nullptr;
        return;
    }
    UINT size = static_cast<UINT>(m_nHashTableSize);
    if (position == BEFORE_START_POSITION) {
        assoc = nullptr;
        for (UINT b = 0; b < size && !assoc; ++b)
            assoc = m_pHashTable[b];
        if (!assoc) {
            position = nullptr;
            return;
        }
    }
    key = assoc->key;
    value = assoc->value;
    // The position moves to the rest of this chain, then to the first filled bucket after it, and
    // becomes null when none is left.
    Assoc* next = assoc->next;
    for (UINT b = assoc->bucket + 1; !next && b < size; ++b)
        next = m_pHashTable[b];
    position = reinterpret_cast<POSITION>(next);
}

template <class Assoc, class Key, class KeyOps>
void CHashMapOf<Assoc, Key, KeyOps>::RemoveAll()
{
    if (m_pHashTable) {
        // Keys that own something (strings) are released first.
        for (INT b = 0; b < m_nHashTableSize; ++b) {
            for (Assoc* assoc = m_pHashTable[b]; assoc; assoc = assoc->next)
                KeyOps::Destruct(&assoc->key);
        }
        std::free(m_pHashTable);
    }
    m_pHashTable = nullptr;
    m_nCount = 0;
    m_blocks.FreeAll();
}

template <class Assoc, class Key, class KeyOps>
void CHashMapOf<Assoc, Key, KeyOps>::InitHashTable(int size, BOOL allocate)
{
    // The associations would be lost from a replaced table.
    if (m_nCount > 0)
        return;
    if (size < 1)
        size = 1;  // the bucket is a remainder by this size
    std::free(m_pHashTable);
    m_pHashTable = nullptr;
    if (allocate) {
        // Zeroed slots are empty chains, which the searches rely on.
        m_pHashTable = static_cast<Assoc**>(std::calloc(static_cast<size_t>(size), sizeof(Assoc*)));
        if (!m_pHashTable) {
            std::fputs("Out of memory (map)\n", stderr);
            std::abort();
        }
    }
    m_nHashTableSize = size;
}

template <class Assoc, class Key, class KeyOps>
Assoc* CHashMapOf<Assoc, Key, KeyOps>::NewAssoc()
{
    auto* assoc = static_cast<Assoc*>(m_blocks.Take(sizeof(Assoc)));
    m_nCount++;
    assoc->next = nullptr;
    assoc->bucket = 0;
    // The slot is raw or recycled memory, so the key has to be constructed before operator[]
    // assigns to it.
    KeyOps::Construct(&assoc->key);
    assoc->value = nullptr;
    return assoc;
}

template <class Assoc, class Key, class KeyOps>
void CHashMapOf<Assoc, Key, KeyOps>::FreeAssoc(Assoc* assoc)
{
    KeyOps::Destruct(&assoc->key);
    m_blocks.Give(assoc);
    m_nCount--;
    if (m_nCount <= 0)
        RemoveAll();
}

template class CHashMapOf<CIntPtrAssoc, INT, IntKeyOps>;
template class CHashMapOf<CStringPtrAssoc, CWString, StringKeyOps>;
