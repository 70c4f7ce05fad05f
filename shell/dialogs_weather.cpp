// The Weather dialog: the first two cloud layers and the first two wind
// layers of the world's weather block. Heights are shown in world units /
// 160 (feet), headings in whole degrees, speeds and turbulence as integers.
#include <cmath>
#include <cstdlib>

#include "platform/msgbox.h"
#include "platform/wstr.h"
#include "platform/resources.h"
#include "ui/ui_platform.h"
#include "shell/dialogs.h"
#include "ui/softkeys.h"
#include "world/world.h"

namespace {

// Fills the weather edits and cover lists from the world's weather block, checks what the user
// typed and writes it back on OK. One table of fields drives both the exchange between edits and
// members and the check of the texts. OnInitDialog goes from block to members to controls; OnOK
// goes through ReadFields from controls to members, then on to the block. The block is written
// only after each text in the table has passed, so a refused entry or Cancel leaves it as it was.
constexpr INT kUnitsPerFoot = 160;
// The largest height whose world units still fit 32 bits.
constexpr LONG kMaxHeightFeet = 13421772;
constexpr double kDegreesPerRadian = 57.29577866666166;
constexpr double kRadiansPerDegree = 0.01745329277777778;
constexpr int kCoverList1 = 1011;
constexpr int kCoverList2 = 1012;
constexpr int kCoverSpin1 = 1027;
constexpr int kCoverSpin2 = 1028;
constexpr int kCoverCount = 6;
const WCHAR* const kCoverNames[kCoverCount] = {u"None", u"Overcast", u"4/5", u"3/5", u"2/5", u"1/5"};

// The kind selects the range FieldAccepts allows. Headings may be negative or beyond 360, since
// sine and cosine wrap.
enum FieldKind { kHeight, kNonNegative, kHeading };

struct WeatherField {
    int id;
    INT CWeatherDlg::*field;
    FieldKind kind;
    const WCHAR* label;
};

// The exchange and the check both walk the table in this order, so when several texts are wrong,
// the first one listed here is reported.
const WeatherField kFields[] = {
    {1062, &CWeatherDlg::m_Cloud1Top, kHeight, u"Clouds layer 1 top"},
    {1063, &CWeatherDlg::m_Cloud1Bottom, kHeight, u"Clouds layer 1 bottom"},
    {1049, &CWeatherDlg::m_Cloud2Top, kHeight, u"Clouds layer 2 top"},
    {1050, &CWeatherDlg::m_Cloud2Bottom, kHeight, u"Clouds layer 2 bottom"},
    {1064, &CWeatherDlg::m_Wind1Top, kHeight, u"Winds layer 1 top"},
    {1065, &CWeatherDlg::m_Wind1Bottom, kHeight, u"Winds layer 1 bottom"},
    {1068, &CWeatherDlg::m_Wind1Turbulence, kNonNegative, u"Winds layer 1 turbulence"},
    {1070, &CWeatherDlg::m_Wind1Speed, kNonNegative, u"Winds layer 1 speed"},
    {1014, &CWeatherDlg::m_Wind1Heading, kHeading, u"Winds layer 1 heading"},
    {1066, &CWeatherDlg::m_Wind2Top, kHeight, u"Winds layer 2 top"},
    {1067, &CWeatherDlg::m_Wind2Bottom, kHeight, u"Winds layer 2 bottom"},
    {1069, &CWeatherDlg::m_Wind2Turbulence, kNonNegative, u"Winds layer 2 turbulence"},
    {1071, &CWeatherDlg::m_Wind2Speed, kNonNegative, u"Winds layer 2 speed"},
    {1016, &CWeatherDlg::m_Wind2Heading, kHeading, u"Winds layer 2 heading"},
};

// Loading: the value as "%d", the edit in numeric input; saving: base-10
// wcstol of the text.
void ExchangeInt(CDialogExchange* exchange, int id, INT& value)
{
    HWND dialog = exchange->m_pDialog->m_hWnd;
    if (exchange->m_bSave) {
        CWString text;
        ExchangeText(exchange, id, text);
        // Nothing is checked here: text without a leading number gives 0, which is why ReadFields
        // tests the texts before UpdateData(1) stores them.
        value = wcstol(text, nullptr, 10);
        return;
    }
    CWString text;
    text.Format(u"%d", value);
    SetDlgItemTextW(dialog, id, text);
    SendDlgItemMessageW(dialog, id, EM_SETINPUTMODE, 0, EIM_NUMBERS);
}

// The whole text is one decimal integer within the field's range.
bool FieldAccepts(const CWString& text, FieldKind kind)
{
    const WCHAR* start = text;
    WCHAR* end = nullptr;
    const LONG value = wcstol(start, &end, 10);
    // Nothing was converted, as with an empty edit or one that starts with a letter.
    if (end == start)
        return false;
    // Trailing spaces pass, any other rest does not: "12 " is 12, while "12.5" stops at the point
    // and is refused.
    while (*end == u' ')
        ++end;
    if (*end)
        return false;
    switch (kind) {
    case kHeight:
        // 13421772 * 160 is 2147483520, just under the INT limit of 2147483647; one foot more
        // would overflow when OnOK or StoreWind multiplies.
        return value >= -kMaxHeightFeet && value <= kMaxHeightFeet;
    case kNonNegative:
        // wcstol answers 0x7FFFFFFF for a number too large for a 32-bit long, so that value counts
        // as an overflow and is refused.
        return value >= 0 && value < 0x7FFFFFFF;
    case kHeading:
        return value > -0x7FFFFFFF && value < 0x7FFFFFFF;
    }
    return false;
}

INT HeadingDegrees(const CWeatherBlock::WindDirection& direction)
{
    // Rounded, not truncated: the factor is a little short of 180 / pi, so a
    // wind from exactly 270 degrees would show 271 (and OK would move it).
    INT degrees =
        static_cast<INT>(std::lround(std::atan2(direction.sinHeading, direction.cosHeading) * kDegreesPerRadian));
    // atan2 covers -180 to 180 degrees, so half of the circle comes out negative: sine -1 and
    // cosine 0 give -90, shown as 270.
    if (degrees < 0)
        degrees += 360;
    return degrees >= 360 ? degrees - 360 : degrees;
}

void StoreWind(CWeatherBlock& weather, int layer, INT top, INT bottom, INT heading, INT speed, INT turbulence)
{
    weather.windLayers[layer].top = top * kUnitsPerFoot;
    weather.windLayers[layer].bottom = bottom * kUnitsPerFoot;
    // The angle is stored as cosine, sine and plain radians. The radians are not wrapped: a typed
    // -90 is kept as about -1.571, yet the next opening shows 270, because HeadingDegrees works
    // from the sine and cosine.
    const double r = heading * kRadiansPerDegree;
    weather.windDirection[layer].cosHeading = std::cos(r);
    weather.windDirection[layer].sinHeading = std::sin(r);
    weather.windHeading[layer] = static_cast<float>(r);
    weather.windSpeed[layer] = static_cast<float>(speed);
    weather.turbulence[layer] = static_cast<float>(turbulence);
}

void FillCoverList(HWND list, INT cover)
{
    for (const WCHAR* name : kCoverNames)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // The row index is the cover value itself, so the order of kCoverNames fixes what is stored:
    // "4/5" is 2. A value without a row leaves nothing selected.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(cover), 0);
}

INT SelectedCover(HWND list, INT previous)
{
    // With no row selected the answer is LB_ERR, which is -1; the block then keeps its former
    // cover instead of taking an invalid index.
    const LRESULT cover = SendMessageW(list, LB_GETCURSEL, 0, 0);
    return cover >= 0 && cover < kCoverCount ? static_cast<INT>(cover) : previous;
}

} // namespace

void CWeatherDlg::DoDataExchange(CDialogExchange* exchange)
{
    for (const WeatherField& f : kFields)
        ExchangeInt(exchange, f.id, this->*f.field);
    m_List1.m_hWnd = GetDlgItem(m_hWnd, kCoverList1);
    m_List2.m_hWnd = GetDlgItem(m_hWnd, kCoverList2);
    m_Spin1.m_hWnd = GetDlgItem(m_hWnd, kCoverSpin1);
    m_Spin2.m_hWnd = GetDlgItem(m_hWnd, kCoverSpin2);
}

BOOL CWeatherDlg::OnInitDialog()
{
    // This first pass is made for the list handles, which FillCoverList needs below. The numbers
    // it reads from the edits are overwritten by the assignments that follow.
    UpdateData(1);
    const CWeatherBlock& w = m_pWorld->m_Weather;
    // Integer division drops the part below a foot: 1000 units show as 6, and OK then stores 960.
    m_Cloud1Top = w.clouds[0].top / kUnitsPerFoot;
    m_Cloud1Bottom = w.clouds[0].base / kUnitsPerFoot;
    m_Cloud2Top = w.clouds[1].top / kUnitsPerFoot;
    m_Cloud2Bottom = w.clouds[1].base / kUnitsPerFoot;
    m_Wind1Top = w.windLayers[0].top / kUnitsPerFoot;
    m_Wind1Bottom = w.windLayers[0].bottom / kUnitsPerFoot;
    m_Wind2Top = w.windLayers[1].top / kUnitsPerFoot;
    m_Wind2Bottom = w.windLayers[1].bottom / kUnitsPerFoot;
    m_Wind1Heading = HeadingDegrees(w.windDirection[0]);
    m_Wind2Heading = HeadingDegrees(w.windDirection[1]);
    m_Wind1Speed = static_cast<INT>(w.windSpeed[0]);
    m_Wind2Speed = static_cast<INT>(w.windSpeed[1]);
    m_Wind1Turbulence = static_cast<INT>(w.turbulence[0]);
    m_Wind2Turbulence = static_cast<INT>(w.turbulence[1]);
    FillCoverList(m_List1.m_hWnd, w.cover[0]);
    FillCoverList(m_List2.m_hWnd, w.cover[1]);
    InitDialogFullScreen(this);
    CreateOkCancelMenuBar(this);
    OverrideBackKey(this);
    // Only now do the members hold the block's values, so this pass can write them into the edits.
    UpdateData(0);
    return 1;
}

BOOL CWeatherDlg::ReadFields()
{
    // The first bad text ends the loop, gets the focus and keeps the dialog open; the members are
    // not loaded until the whole table has passed.
    for (const WeatherField& f : kFields) {
        CWString text;
        GetDlgItemString(m_hWnd, f.id, text);
        if (!FieldAccepts(text, f.kind)) {
            CWString message;
            message.Format(u"%s: \"%s\" is not a number in range", f.label, text.GetString());
            MessageBoxW(m_hWnd, message, u"Aerivo", MB_ICONHAND);
            SetFocus(GetDlgItem(m_hWnd, f.id));
            return 0;
        }
    }
    UpdateData(1);
    return 1;
}

void CWeatherDlg::OnOK()
{
    if (!ReadFields())
        return;
    CWeatherBlock& w = m_pWorld->m_Weather;
    w.clouds[0].top = m_Cloud1Top * kUnitsPerFoot;
    w.clouds[0].base = m_Cloud1Bottom * kUnitsPerFoot;
    w.clouds[1].top = m_Cloud2Top * kUnitsPerFoot;
    w.clouds[1].base = m_Cloud2Bottom * kUnitsPerFoot;
    StoreWind(w, 0, m_Wind1Top, m_Wind1Bottom, m_Wind1Heading, m_Wind1Speed, m_Wind1Turbulence);
    StoreWind(w, 1, m_Wind2Top, m_Wind2Bottom, m_Wind2Heading, m_Wind2Speed, m_Wind2Turbulence);
    w.cover[0] = SelectedCover(m_List1.m_hWnd, w.cover[0]);
    w.cover[1] = SelectedCover(m_List2.m_hWnd, w.cover[1]);
    // The objects are cleared and the cloud layers made again after the block is written, so the
    // rebuild runs with the new heights and cover in place.
    m_pWorld->ClearObjects();
    m_pWorld->CreateCloudLayers();
    EndDialog(IDOK);
}

void CWeatherDlg::OnCancel()
{
    // There is nothing to undo, because this dialog writes to the world only in OnOK.
    EndDialog(0);
}
