// Double-precision vectors and 3x3 matrices for the flight model.
//
// Every operation that builds a vector or a matrix writes it into a result
// object given by the caller and returns that object, so expressions chain
// without temporaries. The order of each sum is kept as written: the build
// never contracts or reorders floating-point operations, so results repeat
// bit for bit.
#pragma once

class CVector3 {
public:
    double x;
    double y;
    double z;

    CVector3() : x(0.0), y(0.0), z(0.0) {}
    CVector3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    CVector3(const CVector3& other) = default;
    CVector3& operator=(const CVector3& other) = default;

    // out = v * s
    CVector3& Scaled(CVector3& out, double s) const;
    // out = w + v
    CVector3& Sum(CVector3& out, const CVector3& w) const;
    // v = w + v
    CVector3& operator+=(const CVector3& w);
    // out = v x w
    CVector3& Cross(CVector3& out, const CVector3& w) const;
    // out = v / |v|; a zero vector gives (1, 0, 1), which callers rely on as
    // "some direction" rather than a unit vector.
    CVector3& Normalized(CVector3& out) const;
};

// out = a - b
CVector3& SubtractVectorD(const CVector3& a, CVector3& out, const CVector3& b);

// Nine doubles, row-major: row r holds elements 3r .. 3r + 2.
class CMatrix3 {
public:
    double m[9];

    // A new matrix is the identity.
    CMatrix3();
    CMatrix3(const CMatrix3& other) = default;
    CMatrix3& operator=(const CMatrix3& other) = default;

    double& At(int row, int col) { return m[row * 3 + col]; }
    double At(int row, int col) const { return m[row * 3 + col]; }

    void SetIdentity();
    // A plane rotation by angle radians in the plane of axes i and j (0..2,
    // different): m[i][i] = m[j][j] = cos, m[i][j] = sin, m[j][i] = -sin and 1
    // on the third axis.
    void SetRotation(double angle, int i, int j);
    // out = m b; the product is built aside first, so out may be m or b.
    CMatrix3& Multiply(CMatrix3& out, const CMatrix3& b) const;
    // out = m v
    CVector3& Transform(CVector3& out, const CVector3& v) const;
    // out = transpose of m (out may be m).
    CMatrix3& Transposed(CMatrix3& out) const;
};

// fmod(x, y) moved into [0, y) for positive y: wraps angles and headings.
double PositiveRemainder(double x, double y);
