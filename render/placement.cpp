/*
 * Keeps an orientation as three Q15 axes, turned two at a time and then copied into the matrix, so
 * code that writes an axis directly must call UpdateMatrix itself.
 */
#include "render/placement.h"

CPlacement::CPlacement(CModel* model, INT x, INT z, INT y)
    : m_Matrix{}, m_XAxis{}, m_YAxis{}, m_ZAxis{}, m_x(x), m_y(y), m_z(z), m_pModel(model)
{
    ResetOrientation();
}

CPlacement::CPlacement() : CPlacement(nullptr, 0, 0, 0) {}

namespace {

// a' = c a + s b, b' = c b - s a, every product shifted right by 15.
void TurnPair(VectorQ15& a, VectorQ15& b, INT angle)
{
    const INT c = FixedCos(angle), s = FixedSin(angle);
    VectorQ15 na = {((c * a.x) >> 15) + ((s * b.x) >> 15), ((c * a.y) >> 15) + ((s * b.y) >> 15),
                    ((c * a.z) >> 15) + ((s * b.z) >> 15)};
    // Reads the old a, so neither vector may be overwritten before both results exist.
    VectorQ15 nb = {((c * b.x) >> 15) - ((s * a.x) >> 15), ((c * b.y) >> 15) - ((s * a.y) >> 15),
                    ((c * b.z) >> 15) - ((s * a.z) >> 15)};
    a = na;
    b = nb;
}

} // namespace

void CPlacement::Rotate(INT rx, INT rz, INT ry)
{
    // Each turn works on axes the previous one moved, so the order matters; a zero angle spares
    // its pair the shifts' truncation.
    if (rz)
        TurnPair(m_XAxis, m_YAxis, rz);
    if (ry)
        TurnPair(m_XAxis, m_ZAxis, ry);
    if (rx)
        TurnPair(m_YAxis, m_ZAxis, rx);
    UpdateMatrix();
}

void CPlacement::UpdateMatrix()
{
    const VectorQ15* rows[3] = {&m_ZAxis, &m_YAxis, &m_XAxis};
    for (int r = 0; r < 3; ++r) {
        m_Matrix.m[3 * r] = rows[r]->x;
        m_Matrix.m[3 * r + 1] = rows[r]->y;
        m_Matrix.m[3 * r + 2] = rows[r]->z;
    }
}

void CPlacement::ResetOrientation()
{
    m_XAxis = {32767, 0, 0};
    m_YAxis = {0, 32767, 0};
    m_ZAxis = {0, 0, -32767};
    // Turns nothing; it only refreshes the matrix, whose row 0 becomes (0, 0, -32767).
    Rotate(0, 0, 0);
}
