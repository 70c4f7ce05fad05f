// Building the panel from an aircraft file's panel description: the bitmap
// from "panels\", then the instruments in their drawing order.
#include "cockpit/panel_loader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <new>

#include "cockpit/efis.h"
#include "cockpit/instrument_panel.h"
#include "cockpit/instruments.h"
#include "cockpit/panel_controls.h"
#include "core/datafile.h"
#include "core/memory.h"
#include "core/wstring.h"
#include "flight/air_file.h"
#include "flight/flight_model.h"
#include "platform/gdi.h"
#include "platform/utf8.h"

namespace {

// Returns false only when the file cannot be opened. Bytes are gathered in 16 KB chunks until a
// read gives nothing, so an empty file yields true with an empty vector, which ParsePanelBitmap
// then refuses as too short.
bool ReadWholeFile(const WCHAR* path, std::vector<BYTE>& bytes)
{
    bytes.clear();
    CDataFile file;
    if (!file.Open(path, 0))
        return false;
    BYTE chunk[16384];
    for (;;) {
        const DWORD n = file.Read(chunk, sizeof chunk);
        // A count larger than the buffer cannot be a real length, so it ends the loop like a zero
        // does; inserting it would read past the chunk.
        if (n == 0 || n > sizeof chunk)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    file.Close();
    return true;
}

// Takes the first description whose leading little-endian word, the one ParsePanelDescription
// stores as the kind, is 2. Without one the last description serves. The result points into the
// file's own vector, so it is valid only while that vector is unchanged.
const CPanelDescriptionImage* SelectDescription(const CAirFile* file)
{
    if (!file || file->m_Panels.empty())
        return nullptr;
    for (const CPanelDescriptionImage& d : file->m_Panels) {
        const BYTE* r = d.record;
        if ((r[0] | r[1] << 8 | r[2] << 16 | static_cast<uint32_t>(r[3]) << 24) == 2)
            return &d;
    }
    return &file->m_Panels.back();
}

// A BITMAPINFO with room for 256 colours.
struct PanelBitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

// Creates an 8-bit section with the file's header and palette but the size asked for, so one
// bitmap can give both a section of the file's size and one of the panel's. The pixels at bits
// belong to the returned bitmap and go away with it.
HBITMAP MakeDib(const CPanelBitmap& bitmap, INT width, INT height, void** bits)
{
    PanelBitmapInfo info{};
    info.header = bitmap.header;
    info.header.biWidth = width;
    info.header.biHeight = height;
    // Zero is allowed for uncompressed bitmaps; the file's own value would describe the unscaled
    // image.
    info.header.biSizeImage = 0;
    std::memcpy(info.colours, bitmap.palette, sizeof info.colours);
    HDC screen = GetDC(nullptr);
    HBITMAP dib = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, bits, nullptr,
                                   0);
    ReleaseDC(nullptr, screen);
    return dib;
}

// Why the panel cannot use a control record, or null when it can: its
// type is neither a control kind (0 to 11) nor an EFIS display (14 to 18),
// or its rectangle is empty or not inside the bitmap.
const char* RefuseControl(const CPanelControlRecord& c, INT width, INT height)
{
    // The kinds are tested first, so the class table is searched just for types outside 0 to 11.
    if (!(c.type >= 0 && c.type <= 11) && !FindPanelClass(c.type))
        return "unknown type";
    const RECT& r = c.rect;
    if (r.right <= r.left || r.bottom <= r.top)
        return "empty rectangle";
    // The right and bottom edges are exclusive, so they may equal the size. The size is the scaled
    // one: a 640-pixel file at scale 0.5 gives a width of 320, and a control ending at 400 is
    // refused.
    if (r.left < 0 || r.top < 0 || r.right > width || r.bottom > height)
        return "rectangle outside the bitmap";
    return nullptr;
}

} // namespace

// Builds everything in locals and stores the members last, so a failure returns 0 with the panel's
// fields untouched. Each early return has to release what was made before it. LoadBitmap treats 0
// as running out of memory.
BOOL CInstrumentPanel::TakeBitmap(const CPanelBitmap& bitmap)
{
    // Rows of a section are padded to four bytes: a width of 322 gives a pitch of 324. The image
    // size, and so both copies, include that padding.
    const INT pitch = (bitmap.width + 3) / 4 * 4;
    const size_t image = static_cast<size_t>(pitch) * static_cast<size_t>(bitmap.height);
    void* bits = nullptr;
    HBITMAP dib = MakeDib(bitmap, bitmap.width, bitmap.height, &bits);
    if (!dib || !bits)
        return 0;
    HDC mem = CreateCompatibleDC(nullptr);
    SelectObject(mem, dib);
    BYTE* background = new (std::nothrow) BYTE[image];
    if (!background) {
        DeleteDC(mem);
        DeleteObject(dib);
        return 0;
    }
    // With equal sizes the file's pitch equals this one and both images are bottom-up, so the
    // pixels can be copied whole. A scale other than 1.0 that rounds back to the file's size comes
    // here too.
    if (bitmap.width == bitmap.fileWidth && bitmap.height == bitmap.fileHeight) {
        std::memcpy(bits, bitmap.filePixels.data(), image);
    } else {
        void* fileBits = nullptr;
        HBITMAP temp = MakeDib(bitmap, bitmap.fileWidth, bitmap.fileHeight, &fileBits);
        if (!temp || !fileBits) {
            delete[] background;
            DeleteDC(mem);
            DeleteObject(dib);
            if (temp)
                DeleteObject(temp);
            return 0;
        }
        // The temporary section has the file's width, hence the same pitch as filePixels, and
        // takes its bytes without a row-by-row copy.
        std::memcpy(fileBits, bitmap.filePixels.data(), bitmap.filePixels.size());
        HDC tempDc = CreateCompatibleDC(nullptr);
        SelectObject(tempDc, temp);
        // Between two 8-bit bitmaps the palette indices are copied as they
        // are.
        StretchBlt(mem, 0, 0, bitmap.width, bitmap.height, tempDc, 0, 0, bitmap.fileWidth, bitmap.fileHeight,
                   SRCCOPY);
        // The DC goes first, because a bitmap still selected into a DC cannot be deleted.
        DeleteDC(tempDc);
        DeleteObject(temp);
    }
    // Taken once the section holds the final image, scaled or not, so the background has the
    // panel's size and pitch.
    std::memcpy(background, bits, image);
    m_hDib = dib;
    m_hMemDc = mem;
    m_pPixels = static_cast<BYTE*>(bits);
    m_pBackground = background;
    m_nWidth = bitmap.width;
    m_nHeight = bitmap.height;
    m_nPitch = pitch;
    m_nImageSize = static_cast<INT>(image);
    return 1;
}

// Loads, checks and installs the bitmap, then looks up the two colours. Failures end the program
// through PanelFatal or DieOutOfMemory, so the code after each test may rely on its success.
void CInstrumentPanel::LoadBitmap(const WCHAR* path, float scale)
{
    m_SkyIndex = 255;
    m_GroundIndex = 255;
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(path, bytes)) {
        CWString text(path);
        text += u" missing";
        PanelFatal(text);
    }
    CPanelBitmap bitmap;
    std::string reason;
    if (!ParsePanelBitmap(bytes.data(), bytes.size(), scale, bitmap, reason)) {
        CWString text(path);
        text += u" invalid: ";
        text += CWString(reason.c_str());
        PanelFatal(text);
    }
    if (!TakeBitmap(bitmap))
        DieOutOfMemory();
    // Only the used palette entries are searched, so unused ones cannot be picked.
    FindSkyAndGround(bitmap.palette, bitmap.colourCount, m_SkyIndex, m_GroundIndex);
}

// A given image takes precedence and the file is then not consulted. The instruments are cleared
// before the search, so a file without descriptions leaves the panel with none.
void CInstrumentPanel::LoadPanel(CAirFile* file, const CPanelDescriptionImage* image)
{
    ClearInstruments();
    if (!image)
        image = SelectDescription(file);
    if (!image)
        return;
    // The bitmap's name is resolved before anything else of the
    // description is judged, so a missing bitmap is reported as missing
    // whatever else is wrong; a description refused for another reason is
    // reported under the bitmap's path.
    char name[sizeof CPanelDescription::bitmap];
    std::string reason;
    if (!ParsePanelBitmapName(*image, name, reason)) {
        CWString text(u"Panel description invalid: ");
        text += CWString(reason.c_str());
        PanelFatal(text);
    }
    CWString path = g_ProgramFolder;
    path += u"panels\\";
    path += CWString(name);
    path += u".bmp";
    CPanelDescription d;
    const bool described = ParsePanelDescription(*image, d, reason);
    // A refused description may have an unread or invalid scale, so 1.0 stands in. That way the
    // bitmap is not blamed for a scale fault that belongs to the description.
    LoadBitmap(path, described ? d.scale : 1.0f);
    if (!described) {
        CWString text(path);
        text += u" invalid: ";
        text += CWString(reason.c_str());
        PanelFatal(text);
    }
    // Comes after LoadBitmap because the controls and the visible width are checked against the
    // loaded bitmap's size.
    BuildInstruments(d);
}

// Turns the parsed records into instruments. The order of the AddInstrument calls is the drawing
// order: attitude, cards, needles, tape, controls, course indicators. Moving a block changes what
// is drawn over what.
void CInstrumentPanel::BuildInstruments(const CPanelDescription& d)
{
    // A radius of zero or less means the panel has no attitude indicator.
    if (d.attitudeRadius > 0) {
        CAttitudeIndicator* a = new CAttitudeIndicator(this);
        a->m_CentreX = d.attitudeX;
        a->m_CentreY = d.attitudeY;
        a->m_Radius = d.attitudeRadius;
        AddInstrument(a);
    }
    for (const CPanelCardRecord& c : d.cards) {
        CRotatingCard* card = new CRotatingCard(this, c.card.left, c.card.top, c.card.right, c.card.bottom,
                                                c.hub.left, c.hub.top, c.hub.right, c.hub.bottom);
        card->m_Kind = c.kind;
        card->SetName(c.name, sizeof c.name);
        AddInstrument(card);
    }
    for (const CPanelNeedleRecord& n : d.needles) {
        CNeedleGauge* needle = new CNeedleGauge(this);
        needle->m_CentreX = n.centreX;
        needle->m_CentreY = n.centreY;
        needle->m_Length = n.length;
        needle->m_Kind = n.kind;
        needle->SetName(n.name, sizeof n.name);
        // The record gives its two angles in radians; the values low and high that belong to them
        // are passed on unchanged.
        needle->m_AngleLow = n.angleLow * kRadiansToAngle;
        needle->m_Low = n.low;
        needle->m_AngleHigh = n.angleHigh * kRadiansToAngle;
        needle->m_High = n.high;
        needle->ClearRestoreRect();
        AddInstrument(needle);
    }
    if (d.tape.right > d.tape.left)
        AddInstrument(new CCompassTape(this, d.tape.left, d.tape.top, d.tape.right, d.tape.bottom));
    // The shared compass rose is built again for this panel's displays.
    FreeCompassRose();
    const CFlightModel* model = GetFlightModel();
    for (size_t i = 0; i < d.controls.size(); ++i) {
        const CPanelControlRecord& c = d.controls[i];
        // An unusable control is reported and skipped while the rest of the panel is still built,
        // unlike a bad record in ParsePanelDescription, which refuses the whole description.
        if (const char* why = RefuseControl(c, m_nWidth, m_nHeight)) {
            const CWString& aircraft = model ? model->m_Name : CWString(d.bitmap);
            std::fprintf(stderr, "aircraft\\%s.air: panel control record %zu skipped (%s)\n",
                         plat::Utf16ToUtf8(aircraft).c_str(), i, why);
            continue;
        }
        CInstrument* control = nullptr;
        if (const CClassRecord* record = FindPanelClass(c.type)) {
            // A factory takes no arguments, so the panel, rectangle and type follow through Init.
            // An object that is not an EFIS instrument is deleted here, as nothing else holds it.
            CObject* object = record->m_Factory ? record->m_Factory() : nullptr;
            CEfisInstrument* efis = AsEfisInstrument(object);
            if (efis) {
                efis->Init(this, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom, c.type);
                control = efis;
            } else {
                delete object;
            }
        } else {
            control = new CPanelControl(this, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom, c.source.left,
                                        c.source.top, c.source.right, c.source.bottom, c.type, c.action);
        }
        if (control) {
            // Both sorts of control are given the panel bitmap's name, since control records carry
            // no name of their own.
            control->SetName(d.bitmap, sizeof d.bitmap);
            AddInstrument(control);
        }
    }
    for (int i = 0; i < d.indicatorCount; ++i) {
        const CPanelIndicatorRecord& r = d.indicators[i];
        CCourseIndicator* ind = nullptr;
        if (r.kind == 0)
            ind = new CCourseIndicator(this);
        else if (r.kind == 1)
            ind = new CHsiIndicator(this);
        else
            continue;
        ind->m_CentreX = r.centreX;
        ind->m_CentreY = r.centreY;
        ind->m_Radius = r.radius;
        // The record counts from 1 and the instrument from 0; the parser's range of 1 to 4 becomes
        // 0 to 3.
        ind->m_Receiver = r.receiver - 1;
        ind->m_Flag = r.flag;
        ind->m_GlideSlope = r.glideSlope;
        AddInstrument(ind);
    }
    m_YokeArea = d.yoke;
    m_SwipeArea = d.swipe;
    m_RudderArea = d.rudder;
    // The visible part cannot be wider than the bitmap: 800 asked of a 640-pixel panel gives 640.
    m_nVisibleWidth = d.visibleWidth < m_nWidth ? d.visibleWidth : m_nWidth;
}
