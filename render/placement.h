// CPlacement: where a model stands and how it is turned, as the drawing sees
// it: a 32-bit world position, three Q15 axis vectors and the matrix built
// from them, and the model. Every object of a world builds on it, and a
// flight model moves the placement it is given, so the physics can fly an
// aircraft with no world around it.
#pragma once

#include "core/fixed.h"
#include "platform/types.h"

class CModel;

class CPlacement {
public:
    CPlacement(CModel* model, INT x, INT z, INT y);
    CPlacement();
    virtual ~CPlacement() = default;
    CPlacement(const CPlacement&) = delete;
    CPlacement& operator=(const CPlacement&) = delete;

    // What a flight model asks of the object it moves: whether the keys fly
    // it, its crash (with the impact value, which spreads the wreck), the
    // impact of a touchdown, the smoke trail switch.
    virtual int IsUserAircraft() { return 0; }
    virtual int Crash(double) { return 0; }
    virtual void OnSimulate(double) {}
    virtual void SetSmokeTrail(int) {}
    virtual int GetSmokeTrail() { return 0; }

    // Turns the placement about its own axes: rz first, then ry, then rx.
    void Rotate(INT rx, INT rz, INT ry);
    void UpdateMatrix();
    void ResetOrientation();

    // Row 0 the z axis, row 1 the y axis, row 2 the x axis.
    MatrixQ15 m_Matrix;
    VectorQ15 m_XAxis;
    VectorQ15 m_YAxis;
    VectorQ15 m_ZAxis;
    INT m_x;
    INT m_y;
    INT m_z;
    // The model drawn here; whoever builds on the placement decides who
    // holds its reference.
    CModel* m_pModel;
};
