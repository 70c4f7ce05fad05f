// Growable arrays. One algorithm (CArrayBlock) over elements of any size;
// the typed arrays differ only in their element and in how a new element is
// initialised and an old one released. Arrays of pointers never delete what
// they point to.
//
// Growth: a request beyond the capacity allocates the larger of the request
// and capacity + step, where the step is the array's growBy or, when that is
// 0, size / 8 limited to 4..1024. Elements are moved bytewise when the block
// grows; new elements are initialised (zero, or the empty string).
#pragma once

#include <cstddef>
#include <type_traits>

#include "core/wstring.h"
#include "platform/types.h"

class CArrayBlock {
public:
    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    bool IsEmpty() const { return m_nSize == 0; }
    int GetCapacity() const { return m_nMaxSize; }
    int GetGrowBy() const { return m_nGrowBy; }

protected:
    // How an element of one array kind is laid out, initialised and released.
    struct ElementOps {
        size_t size;
        void (*init)(void* elements, int n);     // fresh memory to valid elements
        void (*release)(void* elements, int n);  // null: nothing to release
    };

    CArrayBlock() = default;
    CArrayBlock(const CArrayBlock&) = delete;
    CArrayBlock& operator=(const CArrayBlock&) = delete;

    // growBy -1 keeps the stored step. A negative n is ignored.
    void DoSetSize(int n, int growBy, const ElementOps& ops);
    // Elements after index + count move down by count; removed elements are
    // released first (strings), plain ones are dropped.
    void DoRemoveAt(int index, int count, const ElementOps& ops);

    // Fields in order: data, size, capacity, growth step (0 = automatic).
    void* m_pData = nullptr;
    INT m_nSize = 0;
    INT m_nMaxSize = 0;
    INT m_nGrowBy = 0;
};

// Plain elements (pointers, integers, records without owned parts): new
// elements are all zero bits, nothing is released.
template <class T>
struct ZeroedElements {
    static_assert(std::is_trivially_copyable_v<T>, "plain array elements only");
    static void Init(void* elements, int n);
    static constexpr void (*Release)(void*, int) = nullptr;
};

// Strings: new elements share the empty representation; removed ones are
// released.
struct StringElements {
    static void Init(void* elements, int n) { ConstructStrings(static_cast<CWString*>(elements), n); }
    static void Release(void* elements, int n) { DestructStrings(static_cast<CWString*>(elements), n); }
};

void ZeroElements(void* elements, size_t bytes);

template <class T>
void ZeroedElements<T>::Init(void* elements, int n)
{
    ZeroElements(elements, static_cast<size_t>(n) * sizeof(T));
}

template <class T, class Elements = ZeroedElements<T>>
class CArrayOf : public CArrayBlock {
public:
    CArrayOf() = default;
    ~CArrayOf() { DoSetSize(0, -1, Ops()); }

    void SetSize(int n, int growBy = -1) { DoSetSize(n, growBy, Ops()); }
    void RemoveAll() { DoSetSize(0, -1, Ops()); }

    // Grows the array when index is at or beyond the size; a negative index
    // is ignored.
    void SetAtGrow(int index, const T& value)
    {
        if (index < 0 || index == INT32_MAX)
            return;
        // The value may be an element of this array: keep it across a move
        // of the block.
        T kept(value);
        if (index >= m_nSize) {
            DoSetSize(index + 1, -1, Ops());
            if (index >= m_nSize)
                return;
        }
        GetData()[index] = kept;
    }
    // Appends value; returns its index.
    int Add(const T& value)
    {
        int index = m_nSize;
        SetAtGrow(index, value);
        return index;
    }
    void RemoveAt(int index, int count = 1) { DoRemoveAt(index, count, Ops()); }

    T* GetData() { return static_cast<T*>(m_pData); }
    const T* GetData() const { return static_cast<const T*>(m_pData); }
    T& operator[](int index) { return GetData()[index]; }
    const T& operator[](int index) const { return GetData()[index]; }
    const T& GetAt(int index) const { return GetData()[index]; }
    void SetAt(int index, const T& value) { GetData()[index] = value; }

private:
    static const ElementOps& Ops()
    {
        static constexpr ElementOps ops = {sizeof(T), &Elements::Init, Elements::Release};
        return ops;
    }
};

// An array of pointers to T; the array never deletes them.
template <class T>
using CTypedPtrArray = CArrayOf<T*>;

class CPointerArray : public CArrayOf<void*> {};
class CIntArray : public CArrayOf<INT> {};
class CWStringArray : public CArrayOf<CWString, StringElements> {};

// An archive directory entry: file name and offset.
struct CNamedOffset {
    CWString name;
    UINT offset;
};

struct NamedOffsetElements {
    static void Init(void* elements, int n);
    static void Release(void* elements, int n);
};

class CNamedOffsetArray : public CArrayOf<CNamedOffset, NamedOffsetElements> {};
