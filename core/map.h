// Hash maps from a 32-bit integer or a CWString to a pointer. Associations
// come from blocks of blockSize records recycled through a free list; when
// the last association goes, the bucket table and every block are freed.
// The maps never delete what their values point to.
//
// Buckets: (key >> 4, unsigned) mod table size for integer keys; for string
// keys the same over HashWideKey of the key. A new association is linked at
// the head of its bucket's chain.
#pragma once

#include <cstdint>

#include "core/recordblocks.h"
#include "core/wstring.h"
#include "platform/types.h"

// Iteration position: BEFORE_START_POSITION to begin (only on a map that is
// not empty), null once every association has been returned.
typedef struct CMapPositionTag* POSITION;
#define BEFORE_START_POSITION ((POSITION)(intptr_t)-1)

struct CIntPtrAssoc {
    CIntPtrAssoc* next;
    UINT bucket;
    INT key;
    void* value;
};

struct CStringPtrAssoc {
    CStringPtrAssoc* next;
    UINT bucket;
    CWString key;  // shares the caller's representation
    void* value;
};

// The one map algorithm; KeyOps gives the hash, the comparison and how a key
// slot is built and released.
template <class Assoc, class Key, class KeyOps>
class CHashMapOf {
public:
    explicit CHashMapOf(int blockSize = 10) : m_blocks(blockSize) {}
    ~CHashMapOf() { RemoveAll(); }
    CHashMapOf(const CHashMapOf&) = delete;
    CHashMapOf& operator=(const CHashMapOf&) = delete;

    // 1 and the value when key is present, else 0.
    BOOL Lookup(const Key& key, void*& value) const;
    // The value of key, creating the association (value null) when missing.
    void*& operator[](const Key& key);
    // The association of key or null; bucket receives the key's bucket.
    Assoc* GetAssocAt(const Key& key, UINT& bucket) const;
    // Unlinks and recycles the association of key (its value is not
    // touched); 1 when there was one.
    BOOL RemoveKey(const Key& key);
    // Returns the association at position and moves position on.
    void GetNextAssoc(POSITION& position, Key& key, void*& value) const;
    POSITION GetStartPosition() const { return m_nCount ? BEFORE_START_POSITION : nullptr; }
    // Drops every association and frees the table and every block.
    void RemoveAll();
    // Replaces the (empty) table by a zeroed one of size buckets when
    // allocate is set, and keeps size as the table size. A map that holds
    // associations keeps its table.
    void InitHashTable(int size, BOOL allocate = TRUE);

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    int GetHashTableSize() const { return m_nHashTableSize; }

private:
    UINT BucketOf(const Key& key) const;
    Assoc* NewAssoc();
    void FreeAssoc(Assoc* assoc);

    // Fields in order: bucket table, table size, count, then the free list,
    // the block chain and the block size.
    Assoc** m_pHashTable = nullptr;
    INT m_nHashTableSize = 17;
    INT m_nCount = 0;
    CRecordBlocks m_blocks;
};

struct IntKeyOps {
    static UINT Hash(INT key) { return static_cast<UINT>(key); }
    static bool Equal(INT a, INT b) { return a == b; }
    static void Construct(INT* key) { *key = 0; }
    static void Destruct(INT*) {}
};

struct StringKeyOps {
    static UINT Hash(const CWString& key) { return HashWideKey(key); }
    static bool Equal(const CWString& a, const CWString& b) { return StringsEqual(a, b); }
    static void Construct(CWString* key) { ConstructStrings(key, 1); }
    static void Destruct(CWString* key) { DestructStrings(key, 1); }
};

extern template class CHashMapOf<CIntPtrAssoc, INT, IntKeyOps>;
extern template class CHashMapOf<CStringPtrAssoc, CWString, StringKeyOps>;

class CIntPtrMap : public CHashMapOf<CIntPtrAssoc, INT, IntKeyOps> {
public:
    using CHashMapOf::CHashMapOf;
};

class CStringPtrMap : public CHashMapOf<CStringPtrAssoc, CWString, StringKeyOps> {
public:
    using CHashMapOf::CHashMapOf;
};

// The model cache and the sound manager's sample cache.
class CModelMap : public CStringPtrMap {
public:
    using CStringPtrMap::CStringPtrMap;
};

class CSampleMap : public CStringPtrMap {
public:
    using CStringPtrMap::CStringPtrMap;
};
