/*
 * Builds bitmap files and panel description records byte by byte, then puts them on a real window
 * pair for the cockpit tests. The Add functions append fixed-size records to a description, and
 * Load hands the finished set to the panel window, moves that window to the bottom of the host and
 * runs the message loop. LoadAircraftPanel does the same from a generated aircraft file. Set-up
 * replaces global platform state and the program folder; tear-down puts the folder back. Shown and
 * the coordinate helpers read the result, so they depend on the layout having settled.
 */
#include "tests/cockpit/panel_fixture.h"

#include <array>
#include <cstring>

#include "core/datafile.h"
#include "core/fixed.h"
#include "platform/testing.h"
#include "platform/resources.h"

std::vector<uint32_t> TestPalette()
{
    return {0x000000, 0xFFFFFF, 0x808080, 0x02ABE8, 0x544C4C, 0xFF0000};
}

std::string PanelBitmapFile(int width, int height, const std::vector<uint32_t>& palette, uint8_t fill,
                            uint32_t colours)
{
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 gives a pitch of 8, while
    // 176 stays 176.
    const int pitch = (width + 3) / 4 * 4;
    std::string out(14 + 40 + 1024 + static_cast<size_t>(pitch * height), '\0');
    uint8_t* p = reinterpret_cast<uint8_t*>(out.data());
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, static_cast<int32_t>(out.size()));
    // The pixels start at 1078 whatever `colours` says, because room for all 256 palette entries
    // is always reserved.
    Put32(p + 10, 14 + 40 + 1024);
    Put32(p + 14, 40);
    Put32(p + 18, width);
    Put32(p + 22, height);
    p[26] = 1;
    p[28] = 8;
    Put32(p + 34, pitch * height);
    Put32(p + 46, static_cast<int32_t>(colours));
    for (size_t i = 0; i < palette.size() && i < 256; ++i) {
        // Palette entries are stored blue first: 0x02ABE8 becomes E8 AB 02, and the fourth byte
        // stays zero.
        uint8_t* q = p + 54 + 4 * i;
        q[0] = palette[i] & 0xFF;
        q[1] = (palette[i] >> 8) & 0xFF;
        q[2] = (palette[i] >> 16) & 0xFF;
    }
    std::memset(p + 14 + 40 + 1024, fill, static_cast<size_t>(pitch * height));
    return out;
}

CPanelDescriptionImage Description(const std::string& bitmap, int kind)
{
    CPanelDescriptionImage d{};
    std::memset(d.record, 0, sizeof d.record);
    Put32(d.record, kind);
    std::memcpy(d.record + 4, bitmap.data(), std::min<size_t>(bitmap.size(), 80));
    return d;
}

namespace {

// Derives the three counts from the byte lengths, so it must run after each append. The divisors
// have to agree with the record sizes used below: 64, 68 and 72 bytes.
void Count(CPanelDescriptionImage& d)
{
    Put32(d.record + 84, static_cast<int32_t>(d.needles.size() / CPanelDescriptionImage::NeedleSize));
    Put32(d.record + 88, static_cast<int32_t>(d.cards.size() / CPanelDescriptionImage::CardSize));
    Put32(d.record + 92, static_cast<int32_t>(d.controls.size() / CPanelDescriptionImage::ControlSize));
}

} // namespace

void AddNeedle(CPanelDescriptionImage& d, const char* name, int kind, int cx, int cy, int length, float angleLow,
               float low, float angleHigh, float high)
{
    uint8_t r[64] = {};
    Put32(r, cx);
    Put32(r + 4, cy);
    Put32(r + 8, length);
    std::memcpy(r + 12, name, std::min<size_t>(std::strlen(name), 32));
    Put32(r + 44, kind);
    PutF32(r + 48, angleLow);
    PutF32(r + 52, low);
    PutF32(r + 56, angleHigh);
    PutF32(r + 60, high);
    d.needles.insert(d.needles.end(), r, r + 64);
    Count(d);
}

void AddCard(CPanelDescriptionImage& d, const char* name, int kind, int x1, int y1, int x2, int y2, int hubSide)
{
    uint8_t r[68] = {};
    std::memcpy(r, name, std::min<size_t>(std::strlen(name), 32));
    PutRect(r + 32, 0, 0, hubSide, hubSide);
    PutRect(r + 48, x1, y1, x2, y2);
    Put32(r + 64, kind);
    d.cards.insert(d.cards.end(), r, r + 68);
    Count(d);
}

void AddControl(CPanelDescriptionImage& d, int type, int x1, int y1, int x2, int y2, int16_t action)
{
    const std::array<uint8_t, 72> r = panelgen::ControlRecord(RECT{x1, y1, x2, y2}, RECT{0, 0, 0, 0}, type, action);
    d.controls.insert(d.controls.end(), r.begin(), r.end());
    Count(d);
}

void AddIndicator(CPanelDescriptionImage& d, int kind, int receiver, int cx, int cy, int radius, int glideSlope)
{
    int32_t count = static_cast<int32_t>(d.record[492] | d.record[493] << 8);
    // Four slots of 76 bytes fill offsets 188 to 491, right up to the count at 492. The index is
    // capped at 3 so that a further indicator lands in the last slot instead of running over the
    // count.
    uint8_t* p = d.record + 188 + 76 * std::min(count, 3);
    Put32(p, cx);
    Put32(p + 4, cy);
    Put32(p + 8, radius);
    Put32(p + 12, kind);
    Put32(p + 16, receiver);
    PutRect(p + 56, cx - 7, cy + 2, cx + 7, cy + 9);
    Put32(p + 72, glideSlope);
    Put32(d.record + 492, count + 1);
}

void PanelTest::SetUp()
{
    plat::ResetPlatform();
    g_bWndClassRegistered = 0;
    g_hInstance = GetModuleHandleW(nullptr);
    // The heading tape and the flags are the program's resources.
    plat::SetResourceBundle(&g_ProgramResources);
    BuildFixedPointTables();
    // Kept so that TearDown can restore it, since the folder is a global that outlives the test.
    savedFolder_ = g_ProgramFolder;
    g_ProgramFolder = (dir_.WidePath() + u"\\").c_str();
    ASSERT_TRUE(host_.Create(nullptr, u"Panel host", WS_VISIBLE, 0, 0, 176, 200, nullptr, 0));
    ShowWindow(host_.m_hWnd, SW_MAXIMIZE);
    RECT client;
    GetClientRect(host_.m_hWnd, &client);
    // The panel waits at y = 1000 until a load function knows its height and moves it into place.
    ASSERT_TRUE(panel_.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 1000, client.right, client.bottom, &host_,
                              110));
    fm_ = std::make_unique<CFlightModel>(&owner_);
    panel_.SetFlightModel(fm_.get());
}

void PanelTest::TearDown()
{
    // The windows go before the flight model, because the panel was given a raw pointer to it.
    panel_.DestroyHandle();
    host_.DestroyHandle();
    fm_.reset();
    g_ProgramFolder = savedFolder_;
}

void PanelTest::WriteBitmap(const std::string& name, const std::string& bytes)
{
    dir_.Write("panels/" + name + ".bmp", bytes);
}

void PanelTest::Load(std::vector<CPanelDescriptionImage> descriptions)
{
    // The descriptions are moved into the fixture's own file object, since SetPanel receives its
    // address.
    file_.m_Panels = std::move(descriptions);
    panel_.SetPanel(fm_.get(), &file_);
    RECT client;
    GetClientRect(host_.m_hWnd, &client);
    // The height is only meaningful after SetPanel; the window's top is the client bottom less
    // this height.
    const int h = panel_.GetCurrentHeight();
    MoveWindow(panel_.m_hWnd, 0, client.bottom - h, client.right, h, 1);
    Settle();
}

void PanelTest::UseProgramFolder()
{
    std::u16string bin;
    // The added slash becomes the trailing backslash that callers rely on when they append a
    // subfolder directly.
    for (char c : std::string(TARVEX_BIN_DIR "/"))
        bin += c == '/' ? u'\\' : static_cast<char16_t>(c);
    g_ProgramFolder = bin.c_str();
}

void PanelTest::Settle()
{
    plat::RunUntilIdle();
}

POINT PanelTest::SurfaceOrigin() const
{
    RECT surface, window;
    GetWindowRect(panel_.m_Surface.m_hWnd, &surface);
    GetWindowRect(panel_.m_hWnd, &window);
    return POINT{surface.left - window.left, surface.top - window.top};
}

POINT PanelTest::Screen(int x, int y) const
{
    POINT p{x, y};
    ClientToScreen(panel_.m_Surface.m_hWnd, &p);
    return p;
}

WORD TestKeyHost::pressed[320];
WORD TestKeyHost::held[320];
int TestKeyHost::clicks = 0;

TestKeyHost::TestKeyHost() : host_(NullFlightHost())
{
    // The flags are static and shared by all instances, which lets the lambdas below use them
    // without a capture; clearing them here keeps one test's keys out of the next.
    std::memset(pressed, 0, sizeof pressed);
    std::memset(held, 0, sizeof held);
    clicks = 0;
    host_.pressedKeys = [] { return pressed; };
    host_.heldKeys = [] { return held; };
    host_.playCue = [](FlightCue cue) {
        if (cue == FlightCue::Click)
            ++clicks;
    };
    SetFlightHost(&host_);
}

TestKeyHost::~TestKeyHost()
{
    // The registered host is a member of this object, so it is withdrawn before that member is
    // destroyed.
    SetFlightHost(nullptr);
}

std::vector<uint32_t> PanelTest::Shown() const
{
    std::vector<uint32_t> pixels;
    const uint32_t* screen = plat::ScreenPixelsForTest();
    RECT r;
    GetWindowRect(panel_.m_hWnd, &r);
    // Rows are copied at full screen width, so a panel 72 rows high yields 72 * 176 = 12672
    // pixels.
    for (int y = r.top; y < r.bottom; ++y)
        pixels.insert(pixels.end(), screen + y * 176, screen + y * 176 + 176);
    return pixels;
}

int PanelTest::LoadAircraftPanel(const WCHAR* name)
{
    // Must come before the path is built, which starts from the global folder.
    UseProgramFolder();
    CWString path = g_ProgramFolder;
    path += u"aircraft\\";
    path += name;
    path += u".air";
    EXPECT_EQ(file_.Read(path), 1);
    panel_.SetPanel(fm_.get(), &file_);
    RECT client;
    GetClientRect(host_.m_hWnd, &client);
    const int height = panel_.GetCurrentHeight();
    MoveWindow(panel_.m_hWnd, 0, client.bottom - height, client.right, height, 1);
    Settle();
    return height;
}
