// The dialog templates. Rectangles are in dialog units (3/2 pixels); a
// full-screen dialog is 117 units wide and scrolls to its focused control
// when its controls reach below the work area.
#include "resources/dialog_templates.h"

#include "platform/controls.h"

namespace {

using Item = plat::DialogItemTemplate;

// The same value is written out in talk_atc_template.h for dialog 156, so a change of style has to
// be made in both places.
constexpr DWORD kDialogStyle = 0x80c800c0;
// No tab stop: the focus passes over labels when it moves between controls.
constexpr DWORD kText = WS_VISIBLE;
// ES_AUTOHSCROLL lets text run past the right edge of the box; without it an edit stops taking
// characters once the box is full.
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// LBS_NOTIFY makes the list report selection changes and double clicks to its dialog.
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY;
// The box flips its own tick when tapped, so a dialog only has to read the state, as CAvionicsDlg
// does in ExchangeChecks.
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// UDS_HORZ makes the spin send WM_HSCROLL, which CAvionicsDlg::WindowProc waits for; a vertical
// one would send WM_VSCROLL instead. Without UDS_SETBUDDYINT the spin does not write its position
// into the paired control, so the dialog has to turn the position into text.
constexpr DWORD kSpin = WS_VISIBLE | UDS_HORZ;

// N is deduced from the array, so the item count cannot drift from the table when rows are added
// or removed. The template keeps only a pointer to the items, so the array must live as long as
// the template; the tables here are static.
template <size_t N>
constexpr plat::DialogTemplate Dialog(const WCHAR* title, const Item (&items)[N], short cx = 117, short cy = 120)
{
    return {kDialogStyle, cx, cy, title, items, static_cast<UINT>(N)};
}

// The list fills the dialog with a margin of 2 units: 2 + 113 = 115 of 117 across, 2 + 116 = 118
// of 120 down.
const Item kSelectAircraft[] = {
    {WC_LISTBOXW, 1000, kList, 2, 2, 113, 116, nullptr, 0},
};

// The turning model is drawn above the texts, at (7, 7) pixels, 160 x 65.
const Item kAircraftPreview[] = {
    {WC_STATICW, 0xFFFF, kText, 4, 52, 60, 9, u"Data", 0},
    {WC_EDITW, 5505, kEdit | ES_MULTILINE | ES_READONLY, 4, 62, 109, 56, nullptr, 0},
};

const Item kSelectScenery[] = {
    {WC_LISTBOXW, 5507, kList, 2, 2, 113, 116, nullptr, 0},
};

// Id 0xFFFF marks a label that no code looks up, so several controls may share it. A text that is
// rewritten at run time needs an id of its own, like the OBS1 label in kAvionics.
const Item kSaveSituation[] = {
    {WC_STATICW, 0xFFFF, kText, 4, 4, 109, 9, u"Situation name", 0},
    {WC_EDITW, 5511, kEdit, 4, 14, 109, 11, nullptr, 0},
};

// Control ids need to be unique only within one dialog: 1010 is this list, but also the Lights box
// in kAvionics.
const Item kLoadSituation[] = {
    {WC_STATICW, 0xFFFF, kText, 4, 4, 109, 9, u"Saved situations", 0},
    {WC_LISTBOXW, 1010, kList, 4, 14, 109, 104, nullptr, 0},
};

const Item kNavRadio[] = {
    {WC_STATICW, 1026, 0x50020000, 7, 7, 95, 71, nullptr, 0},
};

// Label at the left, the edit and its up-down at the right, one row each.
const Item kAvionics[] = {
    {WC_STATICW, 1020, kText, 2, 2, 50, 9, u"OBS1", 0},
    {WC_EDITW, 1005, kEdit, 54, 1, 44, 11, nullptr, 0},
    {UPDOWN_CLASSW, 1025, kSpin, 100, 1, 14, 11, nullptr, 1005},
    {WC_STATICW, 1021, kText, 2, 14, 50, 9, u"OBS2", 0},
    {WC_EDITW, 1006, kEdit, 54, 13, 44, 11, nullptr, 0},
    {UPDOWN_CLASSW, 1026, kSpin, 100, 13, 14, 11, nullptr, 1006},
    {WC_STATICW, 1016, kText, 2, 26, 50, 9, u"NAV1", 0},
    {WC_EDITW, 1002, kEdit, 54, 25, 44, 11, nullptr, 0},
    {UPDOWN_CLASSW, 5530, kSpin, 100, 25, 14, 11, nullptr, 1002},
    {WC_STATICW, 1019, kText, 2, 38, 50, 9, u"NAV2", 0},
    {WC_EDITW, 1003, kEdit, 54, 37, 44, 11, nullptr, 0},
    {UPDOWN_CLASSW, 5540, kSpin, 100, 37, 14, 11, nullptr, 1003},
    {WC_STATICW, 1017, kText, 2, 50, 50, 9, u"ADF", 0},
    {WC_EDITW, 1004, kEdit, 54, 49, 44, 11, nullptr, 0},
    {UPDOWN_CLASSW, 5541, kSpin, 100, 49, 14, 11, nullptr, 1004},
    {WC_STATICW, 1018, kText, 2, 62, 50, 9, u"COMM", 0},
    {WC_EDITW, 32789, kEdit, 54, 61, 44, 11, nullptr, 0},
    {WC_BUTTONW, 1010, kCheck, 2, 74, 54, 10, u"Lights", 0},
    {WC_BUTTONW, 1011, kCheck, 58, 74, 56, 10, u"Strobes", 0},
    {WC_BUTTONW, 1007, kCheck, 2, 86, 112, 10, u"Autopilot enable", 0},
    {WC_STATICW, 0xFFFF, kText, 2, 99, 50, 9, u"Alt AP", 0},
    {WC_EDITW, 1009, kEdit, 54, 98, 44, 11, nullptr, 0},
    {WC_STATICW, 0xFFFF, kText, 2, 111, 50, 9, u"Heading AP", 0},
    {WC_EDITW, 1008, kEdit, 54, 110, 44, 11, nullptr, 0},
    {UPDOWN_CLASSW, 5545, kSpin, 100, 110, 14, 11, nullptr, 1008},
};

// Edits span 54 to 114; a Coverage list is 46 wide so that it and its 14-unit spin end at the same
// edge (54 + 46 + 14 = 114). Ids do not follow the screen order (Top is 1062 in cloud layer 1 but
// 1049 in layer 2), so copying a row means choosing its id by hand.
const Item kWeather[] = {
    {WC_STATICW, 0xFFFF, kText, 2, 2, 112, 9, u"Clouds layer 1", 0},
    {WC_STATICW, 0xFFFF, kText, 6, 13, 46, 9, u"Top", 0},
    {WC_EDITW, 1062, kEdit, 54, 12, 60, 11, nullptr, 0},
    {WC_STATICW, 0xFFFF, kText, 6, 25, 46, 9, u"Bottom", 0},
    {WC_EDITW, 1063, kEdit, 54, 24, 60, 11, nullptr, 0},
    {WC_STATICW, 0xFFFF, kText, 6, 37, 46, 9, u"Coverage", 0},
    {WC_LISTBOXW, 1011, kList, 54, 36, 46, 11, nullptr, 0},
    {UPDOWN_CLASSW, 1027, kSpin, 100, 36, 14, 11, u"Layer 1 type clouds", 1011},
    {WC_STATICW, 0xFFFF, kText, 2, 50, 112, 9, u"Clouds layer 2", 0},
    {WC_STATICW, 0xFFFF, kText, 6, 61, 46, 9, u"Top", 0},
    {WC_EDITW, 1049, kEdit, 54, 60, 60, 11, nullptr, 0},
    {WC_STATICW, 0xFFFF, kText, 6, 73, 46, 9, u"Bottom", 0},
    {WC_EDITW, 1050, kEdit, 54, 72, 60, 11, nullptr, 0},
    {WC_STATICW, 0xFFFF, kText, 6, 85, 46, 9, u"Coverage", 0},
    {WC_LISTBOXW, 1012, kList, 54, 84, 46, 11, nullptr, 0},
    {UPDOWN_CLASSW, 1028, kSpin, 100, 84, 14, 11, u"Layer 2 type clouds", 1012},
    {WC_STATICW, 0xFFFF, kText, 2, 98, 112, 9, u"Winds layer 1", 0},
    {WC_STATICW, 0xFFFF, kText, 6, 109, 46, 9, u"Top", 0},
    {WC_EDITW, 1064, kEdit, 54, 108, 60, 11, nullptr, 0},
    {WC_STATICW, 0xFFFF, kText, 6, 121, 46, 9, u"Bottom", 0},
    {WC_EDITW, 1065, kEdit, 54, 120, 60, 11, nullptr, 0},
    {WC_STATICW, 0xFFFF, kText, 6, 133, 46, 9, u"Turbulence", 0},
    {WC_EDITW, 1068, kEdit, 54, 132, 60, 11, nullptr, 0},
    {WC_STATICW, 0xFFFF, kText, 6, 145, 46, 9, u"Speed", 0},
    {WC_EDITW, 1070, kEdit, 54, 144, 60, 11, nullptr, 0},
    {WC_STATICW, 0xFFFF, kText, 6, 157, 46, 9, u"Heading", 0},
    {WC_EDITW, 1014, kEdit, 54, 156, 60, 11, nullptr, 0},
    {WC_STATICW, 0xFFFF, kText, 2, 170, 112, 9, u"Winds layer 2", 0},
    {WC_STATICW, 0xFFFF, kText, 6, 181, 46, 9, u"Top", 0},
    {WC_EDITW, 1066, kEdit, 54, 180, 60, 11, nullptr, 0},
    {WC_STATICW, 0xFFFF, kText, 6, 193, 46, 9, u"Bottom", 0},
    {WC_EDITW, 1067, kEdit, 54, 192, 60, 11, nullptr, 0},
    {WC_STATICW, 0xFFFF, kText, 6, 205, 46, 9, u"Turbulence", 0},
    {WC_EDITW, 1069, kEdit, 54, 204, 60, 11, nullptr, 0},
    {WC_STATICW, 0xFFFF, kText, 6, 217, 46, 9, u"Speed", 0},
    {WC_EDITW, 1071, kEdit, 54, 216, 60, 11, nullptr, 0},
    {WC_STATICW, 0xFFFF, kText, 6, 229, 46, 9, u"Heading", 0},
    {WC_EDITW, 1016, kEdit, 54, 228, 60, 11, nullptr, 0},
};

} // namespace

// The extern declarations in dialog_templates.h give these const objects external linkage; without
// that include entries.cpp could not link to them.
const plat::DialogTemplate g_SelectAircraftTemplate = Dialog(u"Select aircraft", kSelectAircraft);
const plat::DialogTemplate g_AircraftPreviewTemplate = Dialog(u"Select aircraft", kAircraftPreview);
const plat::DialogTemplate g_SelectSceneryTemplate = Dialog(u"Select scenery", kSelectScenery);
const plat::DialogTemplate g_SaveSituationTemplate = Dialog(u"Save situation", kSaveSituation);
const plat::DialogTemplate g_LoadSituationTemplate = Dialog(u"Load situation", kLoadSituation);
const plat::DialogTemplate g_NavRadioTemplate = Dialog(u"Dialog", kNavRadio, 109, 115);
// The last row ends at 110 + 11 = 121, so the height of 124 leaves 3 units below it.
const plat::DialogTemplate g_AvionicsTemplate = Dialog(u"Avionics", kAvionics, 117, 124);
// Same 3-unit margin: the last edit ends at 228 + 11 = 239. At 3/2 pixels per unit the dialog is
// 363 pixels high.
const plat::DialogTemplate g_WeatherTemplate = Dialog(u"Weather", kWeather, 117, 242);
// Filled in by hand because Dialog() needs an array and an array cannot have zero items; the null
// pointer goes with the count of 0.
const plat::DialogTemplate g_AboutTemplate = {kDialogStyle, 117, 120, u"About Dazo's Flight Simulator", nullptr, 0};
