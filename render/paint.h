// CPaintSurface: the renderer's drawing target.
//
// An 8-bit palettised bitmap (a DIB section selected into a memory DC, or
// the caller's memory) with everything the raster layer needs around it: the
// polygon edge tables that the face scanner fills and the fillers read, the
// per-row coverage lists that let the renderer draw front to back without a
// depth buffer, the pen point and the frame state.
//
// The DIB is bottom-up: row 0 of the pixel memory is the bottom line of the
// picture, and the view's y grows up the screen. Row y, column x is
// pixels + pitch * y + x.
//
// Everything written is a palette index. Primitives that take a colour add 10
// to it unless said otherwise (the argument counts from the first shaded
// palette row); FillFlat, Clear and SetPixel write their index as is.
//
// The renderer keeps its state in process-wide globals and is not
// re-entrant.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "render/span_buffer.h"

struct MatrixQ15;
struct VectorQ15;
struct tagBITMAPINFO;

enum {
    kPaintMaxHeight = 319, // rows a surface may have
    kEdgeTableRows = 330,
    kVertexRows = 16,
};

// The mark of an edge-table entry without a crossing (all four bytes 0x7F).
constexpr int32_t kEdgeEmpty = 0x7F7F7F7F;

enum {
    kSurfaceNone = 0,
    kSurfaceMemory = 1, // the caller's memory (tests)
    kSurfaceDib = 5,    // a DIB section in a memory DC
};

struct CEdgePair {
    int32_t left;
    int32_t right;
};

class CPaintSurface {
public:
    uint8_t* pixels;   // row 0 of the drawing window
    uint8_t* base;     // start of the bitmap memory
    uint8_t* bits;     // the DIB section's bits or the caller's memory
    int32_t rowDirection;
    int32_t currentX;  // pen point of MoveTo, LineTo, EdgeTo, EdgeToShaded
    int32_t currentY;
    int32_t width;     // pixels per row (a DIB rounds it up to a multiple of 4)
    int32_t height;    // rows, at most 319
    int32_t pitch;     // bytes per row
    int32_t lineLength;
    int32_t rows;
    int32_t centreX;   // projection centre: width / 2, height / 2
    int32_t centreY;
    // Per row the two x crossings of the polygon being scanned, and the shade
    // intensities at them (shaded edges only); kEdgeEmpty: no crossing.
    CEdgePair edgeTable[kEdgeTableRows];
    CEdgePair intensityTable[kEdgeTableRows];
    // Rows of the recorded edge ends in ascending order; free entries hold
    // kEdgeEmpty.
    int32_t vertexRows[kVertexRows];
    // Smallest and largest row touched since BeginPolygon, within 0..height-1.
    int32_t polygonTop;
    int32_t polygonBottom;
    int32_t frameBegun;
    int32_t kind;
    RECT clientRect;
    HWND window;
    HDC memoryDC;
    tagBITMAPINFO* bitmapInfo;
    int32_t blitX; // destination origin of Present
    int32_t blitY;
    CSpanBuffer spans;
    // 1: primitives and fillers draw only into uncovered gaps and record what
    // they cover; 0: they draw everywhere and record nothing.
    int32_t spansOn;
    // While non-zero BeginFrame, FillBackground, MoveTo and SetPixel do
    // nothing.
    int32_t suppress;
    HBITMAP bitmap;

    // Set-up and frame.
    int InitForWindow(HWND hwnd, int w, int h);
    // A surface over the caller's memory of exactly w * h bytes (from
    // malloc: Destroy frees it).
    int InitForMemory(uint8_t* memory, int w, int h);
    void InitSpans(int spanRows);
    void CreateDib();
    void RecreateDib();
    void Destroy();
    void Present(HDC dc);
    int BeginFrame(int zoom);
    int EndFrame();
    int IsHeightValid() const;
    void FillBackground(int colour);
    void Clear(int colour);

    // Pen, pixels and lines.
    void MoveTo(int x, int y);
    void SetPixel(int x, int y, int index);
    int IsPixelFree(int y, int x) const;
    void LineTo(int x, int y, int colour);
    void ClipLine(int* x0, int* y0, int x1, int y1) const;
    void MarkSpan(int row, int left, int right);
    void ClearSpans();

    // Polygon edges.
    void BeginPolygon();
    void EdgeTo(int x, int y);
    void EdgeToShaded(int x, int y, int startIntensity, int endIntensity);
    // BeginPolygon and the closed unshaded outline of count points, as
    // MoveTo(p0), EdgeTo(p1) .. EdgeTo(p[count - 1]), MoveTo(p[count - 1]),
    // EdgeTo(p0) record it. Returns 0 when every point lies above, below,
    // left or right of the surface, or (spans on) when the outline lies in
    // one or two rows of the surface and the points' box lies wholly inside
    // covered intervals: no filler can draw such an outline (while the
    // coverage stays as it is), and its crossings are then not entered (the
    // rows, vertex rows and pen are).
    int RecordPolygon(const POINT* points, int count);

    // Fillers of the recorded polygon.
    void FillFlat(int index);
    void FillGouraud(int colourCode);

    // Textured span fillers: the part's texture in perspective. plane holds
    // the three texture-plane points in view orientation; (x, y, z) is the
    // object's position in view space. The bright member takes the colour
    // code + 10 and no shade.
    int FillTextured(const MatrixQ15& matrix, const VectorQ15* plane, int x, int y, int z, int w,
                     int h, int shade, int colour, int rowStep, const uint8_t* texels);
    int FillTexturedBright(const MatrixQ15& matrix, const VectorQ15* plane, int x, int y, int z,
                           int w, int h, int colour, int rowStep, const uint8_t* texels);
    int FillTexturedSmooth(const MatrixQ15& matrix, const VectorQ15* plane, int x, int y, int z,
                           int w, int h, int shade, int colour, int rowStep,
                           const uint8_t* texels);

    // A billboard: the texture (2^shift texels square) as a square of
    // half side halfSide around (cx, cy), turned by angle (256 to the turn).
    void DrawTexturedSquare(int cx, int cy, int halfSide, int angle, int shift,
                            const uint8_t* texels);

    // Dots, discs, circles and rectangles of the overlay (render/overlay.h).
    void DrawDot(int x, int y, int radius, int colour);
    void FillDisc(int x, int y, int radius, int colour);
    void DrawCircle(int x, int y, int radius, int colour);
    void FillRect(int x0, int y0, int x1, int y1, int colour);

    // Text in the 7 x 8 glyphs of a 256 x 16 glyph sheet (render/text.h).
    void DrawText(const char* text, int x, int y, int foreground, int background,
                  const uint8_t* sheet);
    int DrawGlyph(int glyph, int x, int y, int foreground, int background, const uint8_t* sheet);

    // The background from the camera's orientation (render/sky.h): camera is
    // the nine Q15 elements, row-major, turning view directions into world
    // directions; band the 64 x 16 horizon band image.
    void FillSky(const int32_t* camera, const uint8_t* band, int colourA, int colourB);
    void FillSkySimple(const int32_t* camera, int colourA, int colourB);

    // Row y of the drawing window.
    uint8_t* Row(int y) const { return pixels + pitch * y; }

private:
    void WalkEdge(int x0, int y0, int x1, int y1, const int* i0, const int* i1);
    void EnterCrossing(int row, int x, int intensity, bool shaded);
    void WidenRows(int y);
};

// The surface that the image stretcher may draw into; cleared when that
// surface is destroyed.
extern CPaintSurface* g_pActiveSurface;
