/*
 * Keeps owned object pointers in a binary tree of x/z boxes, so that a rectangle query can pass
 * over whole subtrees. Objects are gathered in one node with AddObject while GrowBox widens its
 * box; Split then halves that box and hands the list down, so the box has to cover the objects
 * before Split runs. Later arrivals go through Insert, which follows the boxes but does not change
 * them. Removal and node lookup compare pointers and ignore the boxes, so they also find an object
 * that has moved since it was filed.
 */
#include "world/object_tree.h"

#include <cstdint>
#include <cstring>

#include "world/object3d.h"

UINT g_AnimateStamp = 0;

namespace {
constexpr INT kFirstList = 50;
constexpr INT kGrowStep = 50;
// Compact leaves this many slots beyond the count. As AddObject grows a list with one slot still
// free, nine objects can join before the next reallocation.
constexpr INT kSpare = 10;
}  // namespace

CObjectTreeNode::CObjectTreeNode()
    : m_pObjects(nullptr), m_nCount(0), m_nCapacity(0), m_pChildA(nullptr), m_pChildB(nullptr)
{
    SetEmptyBox();
}

CObjectTreeNode::CObjectTreeNode(const CTreeBox& box)
    : m_x0(box.x0), m_z0(box.z0), m_x1(box.x1), m_z1(box.z1), m_pObjects(nullptr), m_nCount(0),
      m_nCapacity(0), m_pChildA(nullptr), m_pChildB(nullptr)
{
}

CObjectTreeNode::~CObjectTreeNode()
{
    Clear();
}

void CObjectTreeNode::SetEmptyBox()
{
    // The low ends lie above the high ends, so Contains fails for every position and the first
    // GrowBox replaces all four values.
    m_x0 = m_z0 = 2147483647;
    m_x1 = m_z1 = -2147483647;
}

void CObjectTreeNode::SetFullBox()
{
    m_x0 = m_z0 = -2147483647;
    m_x1 = m_z1 = 2147483647;
}

int CObjectTreeNode::Contains(const CObject3D* o) const
{
    return m_x0 <= o->m_x && o->m_x <= m_x1 && m_z0 <= o->m_z && o->m_z <= m_z1;
}

void CObjectTreeNode::Insert(CObject3D* object)
{
    CObjectTreeNode* node = this;
    for (;;) {
        // Child A is tried first, as in Split, so a point on the shared edge goes to the same side
        // both times. When neither child holds the point, the object stays in this node, even if
        // it lies outside this node's own box.
        if (node->m_pChildA && node->m_pChildA->Contains(object))
            node = node->m_pChildA;
        else if (node->m_pChildB && node->m_pChildB->Contains(object))
            node = node->m_pChildB;
        else
            break;
    }
    node->AddObject(object);
}

void CObjectTreeNode::SetCapacity(int n)
{
    // A request below the count is raised to it, so no object is dropped. A size of 0 still
    // allocates one slot but records capacity 0, which makes the next AddObject grow the list
    // before it stores anything.
    if (n < m_nCount)
        n = m_nCount;
    CObject3D** list = new CObject3D*[n > 0 ? n : 1]();
    if (m_pObjects && m_nCount > 0)
        std::memcpy(list, m_pObjects, sizeof(CObject3D*) * (size_t)m_nCount);
    delete[] m_pObjects;
    m_pObjects = list;
    m_nCapacity = n;
}

void CObjectTreeNode::AddObject(CObject3D* object)
{
    if (!m_pObjects) {
        m_pObjects = new CObject3D*[kFirstList]();
        m_nCapacity = kFirstList;
        m_nCount = 0;
    }
    // Growth comes while one slot is still free: with capacity 50, the 50th object finds a count
    // of 49 and the list becomes 100 long.
    if (m_nCount >= m_nCapacity - 1)
        SetCapacity(m_nCapacity + kGrowStep);
    m_pObjects[m_nCount++] = object;
    object->SetTreeNode(this);
}

void CObjectTreeNode::RemoveAt(int index)
{
    if (index < 0 || index >= m_nCount)
        return;
    // Closes the gap and keeps the order of the rest. For the last entry the length is 0 and only
    // the count changes.
    std::memmove(m_pObjects + index, m_pObjects + index + 1, sizeof(CObject3D*) * (size_t)(m_nCount - index - 1));
    --m_nCount;
}

int CObjectTreeNode::Remove(CObject3D* object, int destroy)
{
    for (int i = 0; i < m_nCount; ++i) {
        if (m_pObjects[i] == object) {
            if (destroy)
                delete object;
            RemoveAt(i);
            return 1;
        }
    }
    if (m_pChildA && m_pChildA->Remove(object, destroy))
        return 1;
    if (m_pChildB && m_pChildB->Remove(object, destroy))
        return 1;
    return 0;
}

void CObjectTreeNode::RemoveClouds()
{
    for (int i = 0; i < m_nCount;) {
        CObject3D* o = m_pObjects[i];
        if (o && o->m_nType == OBJECT_CLOUD) {
            delete o;
            // The next entry has moved into slot i, so the index must not advance here.
            RemoveAt(i);
        } else {
            ++i;
        }
    }
    if (m_pChildA)
        m_pChildA->RemoveClouds();
    if (m_pChildB)
        m_pChildB->RemoveClouds();
}

void CObjectTreeNode::Clear()
{
    SetEmptyBox();
    // Taken out of the node before deletion, so that teardown code that
    // looks at the tree does not meet a dying object.
    CObject3D** list = m_pObjects;
    INT count = m_nCount;
    m_pObjects = nullptr;
    m_nCount = m_nCapacity = 0;
    for (int i = 0; i < count; ++i)
        delete list[i];
    delete[] list;
    if (m_pChildA) {
        m_pChildA->Clear();
        delete m_pChildA;
        m_pChildA = nullptr;
    }
    if (m_pChildB) {
        m_pChildB->Clear();
        delete m_pChildB;
        m_pChildB = nullptr;
    }
}

void CObjectTreeNode::GrowBox(const CObject3D* o)
{
    // Both ends are tested separately rather than with an else, because the first object put into
    // an empty box must set the low and the high end alike.
    if (o->m_x < m_x0)
        m_x0 = o->m_x;
    if (o->m_x > m_x1)
        m_x1 = o->m_x;
    if (o->m_z < m_z0)
        m_z0 = o->m_z;
    if (o->m_z > m_z1)
        m_z1 = o->m_z;
}

void CObjectTreeNode::Split(int maxPerNode, int depth)
{
    // A split started at depth 0 can reach down to nodes at depth 7, which bounds the recursion
    // even when many objects share one position.
    if (depth > 6 || !m_pObjects || m_nCount <= maxPerNode)
        return;
    CTreeBox a = {m_x0, m_z0, m_x1, m_z1};
    CTreeBox b = a;
    // The midpoint in 64 bits: the sum of two far coordinates overflows.
    if (depth & 1) {
        // Odd depths cut x, even depths cut z. With x from -100 to 301 the sum is 201 and mid is
        // 100; both halves include 100, and the test of child A first decides who gets it.
        INT mid = (INT)(((int64_t)m_x0 + m_x1) / 2);
        a.x1 = mid;
        b.x0 = mid;
    } else {
        INT mid = (INT)(((int64_t)m_z0 + m_z1) / 2);
        a.z1 = mid;
        b.z0 = mid;
    }
    m_pChildA = new CObjectTreeNode(a);
    m_pChildB = new CObjectTreeNode(b);
    for (int i = 0; i < m_nCount; ++i) {
        CObject3D* o = m_pObjects[i];
        if (m_pChildA->Contains(o))
            m_pChildA->AddObject(o);
        else
            m_pChildB->AddObject(o);
    }
    // The objects now belong to the children. The list must go before anything walks this node, or
    // they would be visited and deleted twice.
    delete[] m_pObjects;
    m_pObjects = nullptr;
    m_nCount = m_nCapacity = 0;
    m_pChildA->Split(maxPerNode, depth + 1);
    m_pChildB->Split(maxPerNode, depth + 1);
}

void CObjectTreeNode::Compact()
{
    if (m_pChildA)
        m_pChildA->Compact();
    if (m_pChildB)
        m_pChildB->Compact();
    if (m_pObjects)
        SetCapacity(m_nCount + kSpare);
}

void CObjectTreeNode::Walk(WalkCallback callback, void* argument)
{
    // The list and count are read again before each step: a callback may
    // remove the object it is given.
    for (int i = 0; i < m_nCount; ++i)
        if (callback(m_pObjects[i], argument))
            return;
    if (m_pChildA)
        m_pChildA->Walk(callback, argument);
    if (m_pChildB)
        m_pChildB->Walk(callback, argument);
}

int CObjectTreeNode::WalkRect(const CTreeBox& r, CWorld* world, RectVisitor visitor)
{
    // Boxes are inclusive: boxes that share an edge overlap, and a node whose
    // box is a single line or point (all its objects on one line) is still
    // visited. Only an empty box (x0 > x1, the empty-box constant) is not.
    if (m_x0 > m_x1 || m_z0 > m_z1 || r.x0 > r.x1 || r.z0 > r.z1)
        return 0;
    // A miss here skips the children too, which is sound because Split gives them boxes inside
    // this one.
    if (m_x1 < r.x0 || r.x1 < m_x0 || m_z1 < r.z0 || r.z1 < m_z0)
        return 0;
    for (int i = 0; i < m_nCount; ++i)
        if (visitor(world, m_pObjects[i]))
            return 1;
    // A stop is passed up through every level, unlike in Walk, where a stop inside child A still
    // lets child B be visited.
    if (m_pChildA && m_pChildA->WalkRect(r, world, visitor))
        return 1;
    if (m_pChildB && m_pChildB->WalkRect(r, world, visitor))
        return 1;
    return 0;
}

CObjectTreeNode* CObjectTreeNode::FindNodeOf(const CObject3D* object)
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_pObjects[i] == object)
            return this;
    if (m_pChildA)
        if (CObjectTreeNode* n = m_pChildA->FindNodeOf(object))
            return n;
    if (m_pChildB)
        return m_pChildB->FindNodeOf(object);
    return nullptr;
}
