// CObjectTreeNode: the world's spatial tree over the horizontal plane (x and
// z). The tree owns its objects. Boxes are inclusive on every side.
#pragma once

#include "platform/types.h"

class CObject3D;
class CWorld;

struct CTreeBox {
    INT x0, z0, x1, z1;
};

class CObjectTreeNode {
public:
    typedef int (*WalkCallback)(CObject3D* object, void* argument);
    typedef int (*RectVisitor)(CWorld* world, CObject3D* object);

    CObjectTreeNode();
    explicit CObjectTreeNode(const CTreeBox& box);
    ~CObjectTreeNode();
    CObjectTreeNode(const CObjectTreeNode&) = delete;
    CObjectTreeNode& operator=(const CObjectTreeNode&) = delete;

    int Contains(const CObject3D* object) const;
    // Descends to the deepest node whose box contains the object and adds
    // it there.
    void Insert(CObject3D* object);
    void AddObject(CObject3D* object);
    // Takes the object out of the node that holds it (this node or below);
    // 1 when it was found.
    int Remove(CObject3D* object, int destroy);
    void RemoveAt(int index);
    void RemoveClouds();
    // Destroys every object, deletes the subtrees and empties the box.
    void Clear();
    void GrowBox(const CObject3D* object);
    void SetCapacity(int n);
    void Split(int maxPerNode, int depth);
    void Compact();
    // The callback for every object of the subtree; a non-zero result ends
    // the visit of this node's remaining objects and subtrees.
    void Walk(WalkCallback callback, void* argument);
    // The visitor for the objects of the nodes whose box overlaps the
    // rectangle; 1 when a visitor result stopped the walk.
    int WalkRect(const CTreeBox& rect, CWorld* world, RectVisitor visitor);

    // The node of this subtree whose list holds the object, or null.
    CObjectTreeNode* FindNodeOf(const CObject3D* object);

    void SetEmptyBox();
    void SetFullBox();

    INT m_x0, m_z0, m_x1, m_z1;
    CObject3D** m_pObjects;
    INT m_nCount;
    INT m_nCapacity;
    CObjectTreeNode* m_pChildA;
    CObjectTreeNode* m_pChildB;
};

// Bumped by the world once per tick walk, so that an object re-filed during
// the walk into a node not visited yet is animated only once.
extern UINT g_AnimateStamp;
