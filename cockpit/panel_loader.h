// The panel descriptions of an aircraft file and the panel bitmap reader.
//
// A description is a 504-byte record followed by its needle (64 bytes), card
// (68 bytes) and control (72 bytes) records; the flight reader keeps them as
// bytes (CPanelDescriptionImage) and the loader reads them field by field,
// little-endian. Both readers check what they read: names are cut to their
// fields, counts and indices kept in range, and a record the panel cannot
// draw safely is refused with a reason.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/types.h"

struct CPanelDescriptionImage;

// Limits of what the panel draws: the attitude indicator's span buffer has
// 320 rows, so no panel is taller.
inline constexpr int kPanelMaxHeight = 320;
inline constexpr int kPanelMaxWidth = 2048;
inline constexpr int kPanelMaxCardSide = 1024;
inline constexpr int kPanelMaxRadius = 320;
inline constexpr int kPanelMaxIndicators = 4;
inline constexpr int kPanelReceiverCount = 4;
// Key buttons name one of the main window's 320 action flags.
inline constexpr int kPanelActionCount = 320;
inline constexpr int kKeyButtonKind = 5;

struct CPanelNeedleRecord {
    INT centreX, centreY, length;
    char name[32];
    INT kind;
    float angleLow, low, angleHigh, high;
};

struct CPanelCardRecord {
    char name[32];
    RECT hub;
    RECT card;
    INT kind;
};

struct CPanelControlRecord {
    RECT rect;
    RECT source;
    INT type;
    SHORT action;
};

struct CPanelIndicatorRecord {
    INT centreX, centreY, radius;
    INT kind;      // 0 course deviation indicator, 1 HSI, other: nothing
    INT receiver;  // 1-based: 1 NAV1, 2 NAV2
    RECT flag;
    INT glideSlope;
};

struct CPanelDescription {
    INT kind = 0;
    char bitmap[80] = {};
    RECT yoke{}, swipe{}, rudder{}, tape{};
    INT visibleWidth = 0;
    INT attitudeX = 0, attitudeY = 0, attitudeRadius = 0;
    CPanelIndicatorRecord indicators[kPanelMaxIndicators] = {};
    INT indicatorCount = 0;
    float scale = 0.0f;
    std::vector<CPanelNeedleRecord> needles;
    std::vector<CPanelCardRecord> cards;
    std::vector<CPanelControlRecord> controls;
};

// The description's bitmap name, cut to its 80-byte field and ended.
// Returns false with a reason when it is not a plain file name (a
// separator, a drive colon or "..").
bool ParsePanelBitmapName(const CPanelDescriptionImage& image, char (&name)[80], std::string& reason);

// Reads a description with its records. Returns false with a reason for a
// record the panel refuses: a bitmap name that is not a plain name (a
// separator, a drive colon or ".."), a course indicator's receiver other
// than 1 to 4, a key button's action outside the 320 actions, a card larger
// than 1024 pixels a side or empty, a radius beyond 320 pixels, a bitmap
// scale that is negative or not a number. Names are cut to their fields and
// ended; the indicator count is held to 0..4; record counts are held to the
// records present.
bool ParsePanelDescription(const CPanelDescriptionImage& image, CPanelDescription& out, std::string& reason);

// A panel bitmap as read from its file: the file's header, its 256 palette
// entries and its bottom-up pixels, with the size the panel takes after
// scaling.
struct CPanelBitmap {
    BITMAPINFOHEADER header{};
    RGBQUAD palette[256] = {};
    INT fileWidth = 0, fileHeight = 0, filePitch = 0;
    std::vector<BYTE> filePixels;  // filePitch x fileHeight
    float scale = 1.0f;            // 1.0: the file's size is kept
    INT width = 0, height = 0;     // the panel's size
    INT colourCount = 256;         // used palette entries
};

// Reads a panel bitmap file: a 14-byte file header, a 40-byte information
// header of an uncompressed 8-bit bottom-up bitmap, 256 palette entries and
// the pixels at the file header's offset. Refuses (false with a reason)
// another header size, bit count or compression, a width of 0 or beyond
// 2048, a height of 0, a top-down or a panel taller than 320 rows, more
// than 256 colours, pixels past the end, and a scale that is not a number,
// negative, or makes the panel empty. A scale of 0 means 1.0.
bool ParsePanelBitmap(const BYTE* data, size_t size, float scale, CPanelBitmap& out, std::string& reason);

// The palette indices nearest the panel's sky RGB(2, 171, 232) and ground
// RGB(84, 76, 76) among the first `count` entries (city-block distance,
// best starting at 1000, ties keep the lower index); 255 when none is
// nearer than 1000.
void FindSkyAndGround(const RGBQUAD* palette, int count, BYTE& sky, BYTE& ground);

// Ends the program with a message box (hand icon, titled "Aerivo") and exit
// code -1.
[[noreturn]] void PanelFatal(const WCHAR* text);
