// The Avionics dialog.
#include "platform/resources.h"
#include "ui/ui_platform.h"
#include "shell/avionics_dialog.h"

#include <algorithm>
#include <cmath>

#include "flight/flight_model.h"
#include "platform/msgbox.h"
#include "platform/wstr.h"
#include "shell/main_window.h"
#include "shell/radio_tuning.h"
#include "ui/softkeys.h"
#include "world/atc_station.h"
#include "world/scenery_file.h"
#include "world/world.h"

namespace {

constexpr int kObs1Edit = 1005, kObs2Edit = 1006;
constexpr int kNav1Edit = 1002, kNav2Edit = 1003, kAdfEdit = 1004, kCommEdit = 32789;
constexpr int kLightsCheck = 1010, kStrobesCheck = 1011, kAutopilotCheck = 1007;
constexpr int kAltitudeEdit = 1009, kHeadingEdit = 1008;
constexpr int kNav1Text = 1016, kNav2Text = 1019, kAdfText = 1017, kCommText = 1018;
constexpr int kObs1Text = 1020, kObs2Text = 1021;
// The order is shared with m_Spins and with the counts array in OnInitDialog; moving an id here
// means moving its count there.
constexpr int kSpinIds[6] = {1025, 1026, 5530, 5540, 5541, 5545};
constexpr int kObs1Spin = 0, kObs2Spin = 1, kNav1Spin = 2, kNav2Spin = 3, kAdfSpin = 4, kHeadingSpin = 5;
// A quarter turn in radians. The model keeps selected courses with this added, so it is subtracted
// on loading and added back in OnOK: 90 degrees is stored as about 3.14.
constexpr double kCourseOffset = 1.57079635;
constexpr double kPi = 3.14159265358979;
// Stands in the heading edit instead of a number while the autopilot follows NAV1. ReadFields
// compares the text exactly, so it serves as input as well as display.
constexpr const WCHAR* kCoupledText = u"NAV1";
// Only the first characters of an edit are looked at for '*' and '#'.
constexpr int kDecimalScanUnits = 32;

// What each edit accepts; frequencies are compared in hundredths as the
// radios tune them.
struct FieldRange {
    int id;
    // A pointer to member lets one loop show or read every edit; the fields must all be float.
    float CAvionicsDlg::*field;
    const WCHAR* format;
    // Both limits are accepted.
    double low, high;
    bool hundredths;
    const WCHAR* label;
};

// ReadFields checks the edits in this order and stops at the first bad one, so the order decides
// which error is reported.
const FieldRange kFields[] = {
    {kObs1Edit, &CAvionicsDlg::m_Obs1, u"%.0f", 0.0, 360.0, false, u"OBS1"},
    {kObs2Edit, &CAvionicsDlg::m_Obs2, u"%.0f", 0.0, 360.0, false, u"OBS2"},
    {kNav1Edit, &CAvionicsDlg::m_Nav1, u"%.2f", 108.0, 117.95, true, u"NAV1"},
    {kNav2Edit, &CAvionicsDlg::m_Nav2, u"%.2f", 108.0, 117.95, true, u"NAV2"},
    {kAdfEdit, &CAvionicsDlg::m_Adf, u"%.2f", 190.0, 1750.0, true, u"ADF"},
    {kCommEdit, &CAvionicsDlg::m_Comm, u"%.2f", 108.0, 137.0, true, u"COMM"},
    {kAltitudeEdit, &CAvionicsDlg::m_AutopilotAltitude, u"%.0f", -1000.0, 100000.0, false, u"Alt AP"},
    {kHeadingEdit, &CAvionicsDlg::m_AutopilotHeading, u"%.0f", -360.0, 360.0, false, u"Heading AP"},
};

// The whole text is one number (spaces after it allowed); its value in
// *value.
bool ParseNumber(const WCHAR* text, double* value)
{
    WCHAR* end = nullptr;
    *value = wcstod(text, &end);
    // Nothing was converted: the edit is empty or does not start with a number.
    if (end == text)
        return false;
    while (*end == u' ')
        ++end;
    // Leftover characters refuse the text ("110.5x"). The finite test is needed because wcstod
    // also accepts "inf" and "nan" and turns "1e999" into infinity.
    return *end == 0 && std::isfinite(*value);
}

bool InRange(const FieldRange& f, double value)
{
    // Both sides are rounded to whole hundredths first. For a NAV limit of 117.95, 117.954 becomes
    // 11795 and passes, while 117.96 becomes 11796 and is refused.
    if (f.hundredths)
        return std::floor(value * 100.0 + 0.5) >= std::floor(f.low * 100.0 + 0.5) &&
               std::floor(value * 100.0 + 0.5) <= std::floor(f.high * 100.0 + 0.5);
    return value >= f.low && value <= f.high;
}

// Into the control only: the value formatted, the edit left in text input
// (the keypad's star and pound then type the decimal point, see OnCommand).
void ShowFloat(HWND dialog, int id, float value, const WCHAR* format)
{
    CWString text;
    text.Format(format, static_cast<double>(value));
    SetDlgItemTextW(dialog, id, text);
    SendDlgItemMessageW(dialog, id, EM_SETINPUTMODE, 0, EIM_TEXT);
}

// Distance over the ground: height (y) is left out.
double DistanceTo(const CFlightModel* model, const ScnNavaid* navaid)
{
    const CVector3& at = model->m_Body.m_Position;
    return std::hypot(at.x - navaid->x, at.z - navaid->z);
}

void SelectAllText(HWND dialog, int id)
{
    SendDlgItemMessageW(dialog, id, EM_SETSEL, 0, -1);
}

} // namespace

// The model must not be null, since OnInitDialog reads it without a check. The world is looked up
// only when the dialog opens.
CAvionicsDlg::CAvionicsDlg(CFlightModel* model, CWindow* owner)
    : CDialogWindow(kAvionicsTemplate, owner), m_pWorld(nullptr), m_pModel(model)
{
    // These forms with empty brackets stay on screen for as long as UpdateTexts finds no matching
    // station.
    m_Nav1Label = u"NAV1[]";
    m_Nav2Label = u"NAV2[]";
    m_AdfLabel = u"ADF[]";
    m_CommLabel = u"COMM[]";
    m_Obs1Label = u"OBS1<>";
    m_Obs2Label = u"OBS2<>";
}

// Both handlers only add to the default handling: their results are dropped and the message still
// goes on to DefaultProc.
LRESULT CAvionicsDlg::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HSCROLL)
        OnHScroll(LOWORD(wParam), HIWORD(wParam));
    else if (message == WM_COMMAND)
        OnCommand(wParam, lParam);
    return DefaultProc(hwnd, message, wParam, lParam);
}

// Edits are only written here, never read; reading them, with its checks, is left to ReadFields.
void CAvionicsDlg::DoDataExchange(CDialogExchange* exchange)
{
    for (int i = 0; i < 6; ++i)
        m_Spins[i].m_hWnd = GetDlgItem(m_hWnd, kSpinIds[i]);
    if (!exchange->m_bSave) {
        for (const FieldRange& f : kFields)
            ShowFloat(m_hWnd, f.id, this->*f.field, f.format);
        // Must follow the loop, which has just put a plain number into the heading edit.
        if (m_Nav1Coupling)
            SetDlgItemTextW(m_hWnd, kHeadingEdit, kCoupledText);
    }
    ExchangeChecks(exchange);
    if (!exchange->m_bSave)
        ShowLabels();
}

void CAvionicsDlg::ShowLabels()
{
    SetDlgItemTextW(m_hWnd, kNav1Text, m_Nav1Label);
    SetDlgItemTextW(m_hWnd, kNav2Text, m_Nav2Label);
    SetDlgItemTextW(m_hWnd, kAdfText, m_AdfLabel);
    SetDlgItemTextW(m_hWnd, kCommText, m_CommLabel);
    SetDlgItemTextW(m_hWnd, kObs1Text, m_Obs1Label);
    SetDlgItemTextW(m_hWnd, kObs2Text, m_Obs2Label);
}

void CAvionicsDlg::ExchangeChecks(CDialogExchange* exchange)
{
    ExchangeCheck(exchange, kLightsCheck, m_Lights);
    ExchangeCheck(exchange, kStrobesCheck, m_Strobes);
    ExchangeCheck(exchange, kAutopilotCheck, m_AutopilotEnable);
}

BOOL CAvionicsDlg::OnInitDialog()
{
    // Stays null without a main window; the station lists are then empty.
    m_pWorld = g_pMainWindow ? g_pMainWindow->m_View.GetWorld() : nullptr;
    // Fills m_Spins through DoDataExchange, which has to happen before the ranges are sent to the
    // spins below.
    UpdateData(1);
    if (m_pWorld && m_pWorld->m_pNavaids) {
        for (int i = 0; i < m_pWorld->m_nNavaids; ++i) {
            ScnNavaid* n = &m_pWorld->m_pNavaids[i];
            // A navaid without an identifier is not offered for stepping.
            if (!n->ident[0])
                continue;
            // NDBs are stepped through by the ADF edit, VORs and localizers by both NAV edits. The
            // lists hold pointers into the world's own array, so that array must stay in place
            // while the dialog is open.
            if (n->kind == NAVAID_NDB)
                m_Ndbs.Add(n);
            else if (n->kind == NAVAID_VOR || n->kind == NAVAID_LOCALIZER)
                m_Vors.Add(n);
        }
    }
    const CFlightModel* model = m_pModel;
    auto nearer = [model](const ScnNavaid* a, const ScnNavaid* b) { return DistanceTo(model, a) < DistanceTo(model, b); };
    // Nearest first, so spin position 0 is the closest station; equal distances keep the world's
    // order. The sorting is done once, from the aircraft's position at opening.
    std::stable_sort(m_Vors.GetData(), m_Vors.GetData() + m_Vors.GetSize(), nearer);
    std::stable_sort(m_Ndbs.GetData(), m_Ndbs.GetData() + m_Ndbs.GetSize(), nearer);

    m_Obs1 = RadiansToDegrees360(static_cast<float>(model->m_Nav[0].m_SelectedCourse - kCourseOffset));
    m_Obs2 = RadiansToDegrees360(static_cast<float>(model->m_Nav[1].m_SelectedCourse - kCourseOffset));
    m_Nav1 = static_cast<float>(model->m_Nav[0].m_Frequency);
    m_Nav2 = static_cast<float>(model->m_Nav[1].m_Frequency);
    m_Adf = static_cast<float>(model->m_Adf.m_Frequency);
    m_Comm = static_cast<float>(model->m_ComFrequency);
    m_Lights = model->m_Lights;
    m_Strobes = model->m_Strobes;
    m_Nav1Coupling = model->m_AutoPilot.m_NavigationHold;
    m_AutopilotEnable = model->m_AutopilotEngaged;
    // An engaged autopilot shows its targets. Otherwise the present heading and altitude are
    // offered, so ticking the box and pressing OK holds the current flight. Altitudes are kept in
    // tens of feet: 350 is shown as 3500.
    if (model->m_AutopilotEngaged) {
        m_AutopilotHeading = RadiansToDegrees360(static_cast<float>(model->m_AutoPilot.m_TargetHeading));
        m_AutopilotAltitude = static_cast<float>(model->m_AutoPilot.m_TargetAltitude * 10.0);
    } else {
        m_AutopilotHeading = RadiansToDegrees360(static_cast<float>(model->GetHeading()));
        m_AutopilotAltitude = static_cast<float>(model->m_Body.GetAltitudeTenFeet() * 10.0);
    }
    // The OBS spins have two positions (the station's bearing and its opposite), and so has the
    // heading spin (a number or NAV1). Positions run from 0 to count - 1, so 5 VORs give 0 to 4,
    // and an empty list gives 0 to 0.
    const int counts[6] = {2, 2, m_Vors.GetSize(), m_Vors.GetSize(), m_Ndbs.GetSize(), 2};
    for (int i = 0; i < 6; ++i)
        SendMessageW(m_Spins[i].m_hWnd, UDM_SETRANGE, 0, MAKELPARAM(std::max(counts[i] - 1, 0), 0));

    // A fallback for the OBS spins when no station matches. It has to come before UpdateTexts,
    // which replaces it with the real bearing.
    m_Nav1Bearing = m_Obs1;
    m_Nav2Bearing = m_Obs2;
    UpdateTexts();
    InitDialogFullScreen(this);
    CreateOkCancelMenuBar(this);
    OverrideBackKey(this);
    SetFocus(GetDlgItem(m_hWnd, kObs1Edit));
    SelectAllText(m_hWnd, kObs1Edit);
    return 1;
}

// Rebuilds the label strings and the bearings, not the controls; ShowLabels puts them on screen. A
// frequency without a navaid leaves its label and bearing as they were. The new bearing goes into
// the OBS label only: m_Obs1 and m_Obs2 change when the user steps them. COMM comes from the
// model, not from the edit.
void CAvionicsDlg::UpdateTexts()
{
    if (const ScnNavaid* n = FindNavaidByFrequency(m_pWorld, m_Nav1)) {
        m_Nav1Label.Format(u"NAV1[%S]", n->ident);
        m_Nav1Bearing = NavaidBearingDegrees(m_pWorld, n);
        m_Obs1Label.Format(u"OBS1<%.0f>", static_cast<double>(m_Nav1Bearing));
    }
    if (const ScnNavaid* n = FindNavaidByFrequency(m_pWorld, m_Nav2)) {
        m_Nav2Label.Format(u"NAV2[%S]", n->ident);
        m_Nav2Bearing = NavaidBearingDegrees(m_pWorld, n);
        m_Obs2Label.Format(u"OBS2<%.0f>", static_cast<double>(m_Nav2Bearing));
    }
    if (const ScnNavaid* n = FindNavaidByFrequency(m_pWorld, m_Adf))
        m_AdfLabel.Format(u"ADF[%S]", n->ident);
    if (CAtcStation* station = m_pModel->GetComStation())
        m_CommLabel.Format(u"COMM[%s]", station->GetTypeName());
}

BOOL CAvionicsDlg::OnCommand(WPARAM wParam, LPARAM)
{
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Commands whose id belongs to no control of this dialog end here.
    HWND edit = GetDlgItem(m_hWnd, id);
    if (!edit)
        return 0;
    if (code == EN_SETFOCUS) {
        // Selecting everything lets the first key typed replace the old value.
        SendMessageW(edit, EM_SETSEL, 0, -1);
    } else if (code == EN_CHANGE) {
        WCHAR text[256] = {};
        GetWindowTextW(edit, text, 256);
        bool replaced = false;
        for (int i = 0; i < kDecimalScanUnits && text[i]; ++i) {
            if (text[i] == u'*' || text[i] == u'#') {
                text[i] = u'.';
                replaced = true;
            }
        }
        // WM_SETTEXT raises EN_CHANGE again and re-enters this method; that second pass finds
        // nothing left to replace, which ends the recursion. Setting the text also moves the
        // caret, so the selection is saved first and restored; it still fits because the length is
        // unchanged.
        if (replaced) {
            DWORD start = 0, end = 0;
            SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
            SendMessageW(edit, EM_SETSEL, start, end);
        }
    }
    return 0;
}

void CAvionicsDlg::OnHScroll(UINT, UINT position)
{
    // The focused edit, not the spin that sent the message, decides which value is stepped.
    const int focused = GetDlgCtrlID(GetFocus());
    const int at = static_cast<int>(position);
    switch (focused) {
    case kObs1Edit:
        // Position 1 gives the reciprocal: a bearing of 270 becomes 450, then 90 after fmod.
        m_Obs1 = at == 0 ? m_Nav1Bearing : AddTurnsWhileNegative(std::fmod(m_Nav1Bearing + 180.0f, 360.0f));
        ShowFloat(m_hWnd, kObs1Edit, m_Obs1, u"%.0f");
        break;
    case kObs2Edit:
        m_Obs2 = at == 0 ? m_Nav2Bearing : AddTurnsWhileNegative(std::fmod(m_Nav2Bearing + 180.0f, 360.0f));
        ShowFloat(m_hWnd, kObs2Edit, m_Obs2, u"%.0f");
        break;
    case kNav1Edit:
    case kNav2Edit:
        // An empty or shorter list has no station at that position.
        if (at < m_Vors.GetSize()) {
            (focused == kNav1Edit ? m_Nav1 : m_Nav2) = m_Vors[at]->frequency;
            // Looks up the new station's identifier and bearing, so a later OBS step uses this
            // station. Numbers typed by hand reach the members only in ReadFields and do not
            // affect the labels here.
            UpdateTexts();
            ShowFloat(m_hWnd, focused, focused == kNav1Edit ? m_Nav1 : m_Nav2, u"%.2f");
        }
        break;
    case kAdfEdit:
        if (at < m_Ndbs.GetSize()) {
            m_Adf = m_Ndbs[at]->frequency;
            UpdateTexts();
            ShowFloat(m_hWnd, kAdfEdit, m_Adf, u"%.2f");
        }
        break;
    case kHeadingEdit:
        m_Nav1Coupling = at == 1 ? 1 : 0;
        if (m_Nav1Coupling)
            SetDlgItemTextW(m_hWnd, kHeadingEdit, kCoupledText);
        else
            ShowFloat(m_hWnd, kHeadingEdit, m_AutopilotHeading, u"%.0f");
        break;
    default:
        return;
    }
    // Only the stepped edit and the labels are rewritten: what the user has
    // typed into the other edits stays.
    ShowLabels();
    SelectAllText(m_hWnd, focused);
}

// Works in two passes: all edits are parsed into values first and the members are set only when
// every one is valid, so a refused entry changes nothing.
BOOL CAvionicsDlg::ReadFields()
{
    float values[sizeof kFields / sizeof kFields[0]];
    bool keepHeading = false;
    for (size_t i = 0; i < sizeof kFields / sizeof kFields[0]; ++i) {
        const FieldRange& f = kFields[i];
        CWString text;
        GetDlgItemString(m_hWnd, f.id, text);
        // Starts from the present value, so that a heading edit showing "NAV1" writes back the
        // heading it already had.
        values[i] = this->*f.field;
        if (f.id == kHeadingEdit && text == kCoupledText) {
            keepHeading = true;
            continue;
        }
        double value = 0.0;
        if (!ParseNumber(text, &value) || !InRange(f, value)) {
            CWString message;
            message.Format(u"%s: \"%s\" is not a number from %g to %g", f.label, text.GetString(), f.low, f.high);
            MessageBoxW(m_hWnd, message, u"Aerivo", MB_ICONHAND);
            // Takes the user to the refused edit, where EN_SETFOCUS selects its text for retyping.
            SetFocus(GetDlgItem(m_hWnd, f.id));
            return 0;
        }
        values[i] = static_cast<float>(value);
    }
    for (size_t i = 0; i < sizeof kFields / sizeof kFields[0]; ++i)
        this->*kFields[i].field = values[i];
    // "NAV1" in the heading edit keeps the coupling and the selected heading.
    m_bKeepSelectedHeading = keepHeading;
    // Typing "NAV1" by hand therefore couples just as the spin does.
    if (keepHeading)
        m_Nav1Coupling = 1;
    // A save exchange for the check boxes alone, made only after all the edits have passed.
    CDialogExchange exchange{this, 1};
    ExchangeChecks(&exchange);
    return 1;
}

void CAvionicsDlg::OnOK()
{
    // A refused entry keeps the dialog open with the model untouched.
    if (!ReadFields())
        return;
    CFlightModel* model = m_pModel;
    model->m_Nav[0].m_SelectedCourse = m_Obs1 * kPi * (1.0 / 180.0) + kCourseOffset;
    model->m_Nav[1].m_SelectedCourse = m_Obs2 * kPi * (1.0 / 180.0) + kCourseOffset;
    TuneReceiver(m_pWorld, model->m_Nav[0], m_Nav1);
    TuneReceiver(m_pWorld, model->m_Nav[1], m_Nav2);
    TuneReceiver(m_pWorld, model->m_Adf, m_Adf);
    model->m_ComFrequency = m_Comm;
    model->m_Lights = m_Lights;
    model->m_Strobes = m_Strobes;
    model->m_AutoPilot.m_NavigationHold = m_Nav1Coupling;
    // With "NAV1" in the edit there is no new number, so the heading already selected in the model
    // is passed on.
    const double heading =
        m_bKeepSelectedHeading ? model->m_SelectedHeading : m_AutopilotHeading * kPi * (1.0 / 180.0);
    // Feet back to tens of feet: 3500 becomes 350.
    model->SetAutopilot(m_AutopilotEnable, heading, m_AutopilotAltitude * 0.1);
    EndDialog(IDOK);
}
