// The main menu's dialogs: Select aircraft (with its turning preview),
// Select scenery, Save and Load situation, About and Weather. Each runs
// modally with the main window as owner (dialogs_aircraft.cpp,
// dialogs_situation.cpp, dialogs_weather.cpp).
#pragma once

#include "core/array.h"
#include "core/wstring.h"
#include "render/paint.h"
#include "ui/dialog.h"

class CModel;
class CWorld;

// Template ids and the controls the dialogs read.
constexpr INT kSelectAircraftTemplate = 5500;
constexpr INT kAircraftPreviewTemplate = 5504;
constexpr INT kSelectSceneryTemplate = 5506;
constexpr INT kSaveSituationTemplate = 5510;
constexpr INT kLoadSituationTemplate = 5511;
constexpr INT kAboutTemplate = 5544;
constexpr INT kWeatherTemplate = 5515;
constexpr int kAircraftList = 1000;
constexpr int kPreviewText = 5505;
constexpr int kSceneryList = 5507;
constexpr int kSituationNameEdit = 5511;
constexpr int kSituationList = 1010;
// The "View" soft key of Select aircraft.
constexpr UINT kViewCommand = 5502;
// The preview's turning timer and its size.
constexpr UINT_PTR kPreviewTimer = 100;
constexpr int kPreviewWidth = 160;
constexpr int kPreviewHeight = 65;

// The case-insensitive equality of file names: names differing only in
// case name one file.
bool SameFileName(const WCHAR* a, const WCHAR* b);
// Shows "<what> <path>: <why>" in a hand-icon box titled "Aerivo".
void ShowFileProblem(HWND owner, const WCHAR* path, const WCHAR* why);

class CSelectAircraftDlg : public CDialogWindow {
public:
    explicit CSelectAircraftDlg(CWindow* owner) : CDialogWindow(kSelectAircraftTemplate, owner) {}
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDialogExchange* exchange) override;
    BOOL OnInitDialog() override;
    // The selected aircraft's name (lower case); 0 when none is selected.
    BOOL GetSelectedName(CWString& name);
    // "View": the preview of the selection; its "Ok" selects the aircraft.
    void OnView();

    CControlWindow m_List;
};

class CAircraftPreviewDlg : public CDialogWindow {
public:
    CAircraftPreviewDlg(const WCHAR* name, CWindow* owner);
    ~CAircraftPreviewDlg() override;
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR id) override;
    void DoDataExchange(CDialogExchange* exchange) override;
    BOOL OnInitDialog() override;
    // One frame of the turning model into the surface; the drawing globals
    // it sets are given back afterwards, so the 3D view's next frame is
    // drawn as it would have been.
    void Render();
    void Paint();

    CWString m_Name;
    CWString m_Description;
    CModel* m_pModel;
    CPaintSurface* m_pSurface;
    INT m_nSecondAngle;
    INT m_nTurnAngle;
};

class CSelectSceneryDlg : public CDialogWindow {
public:
    explicit CSelectSceneryDlg(CWindow* owner) : CDialogWindow(kSelectSceneryTemplate, owner) {}
    void OnOK() override;
    void DoDataExchange(CDialogExchange* exchange) override;
    BOOL OnInitDialog() override;

    CControlWindow m_List;
    CWStringArray m_Names;
};

class CSaveSituationDlg : public CDialogWindow {
public:
    explicit CSaveSituationDlg(CWindow* owner) : CDialogWindow(kSaveSituationTemplate, owner) {}
    void OnOK() override;
    void DoDataExchange(CDialogExchange* exchange) override;
    BOOL OnInitDialog() override;

    CWString m_Name;
    CWString m_Description;
};

class CLoadSituationDlg : public CDialogWindow {
public:
    explicit CLoadSituationDlg(CWindow* owner) : CDialogWindow(kLoadSituationTemplate, owner) {}
    void OnOK() override;
    void DoDataExchange(CDialogExchange* exchange) override;
    BOOL OnInitDialog() override;

    CControlWindow m_List;
};

class CAboutDlg : public CDialogWindow {
public:
    explicit CAboutDlg(CWindow* owner) : CDialogWindow(kAboutTemplate, owner), m_hBitmap(nullptr) {}
    ~CAboutDlg() override;
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void Paint();

    HBITMAP m_hBitmap;
};

class CWeatherDlg : public CDialogWindow {
public:
    CWeatherDlg(CWorld* world, CWindow* owner) : CDialogWindow(kWeatherTemplate, owner), m_pWorld(world) {}
    void OnOK() override;
    // Ends with 0; nothing is written.
    void OnCancel() override;
    void DoDataExchange(CDialogExchange* exchange) override;
    BOOL OnInitDialog() override;
    // Reads and checks every field; 0 (after a message) when one does not
    // parse or is out of range, and nothing is stored then.
    BOOL ReadFields();

    CWorld* m_pWorld;
    INT m_Cloud1Top = 0, m_Cloud1Bottom = 0, m_Cloud2Top = 0, m_Cloud2Bottom = 0;
    INT m_Wind1Top = 0, m_Wind2Top = 0, m_Wind1Bottom = 0, m_Wind2Bottom = 0;
    INT m_Wind1Heading = 0, m_Wind2Heading = 0;
    INT m_Wind1Turbulence = 0, m_Wind2Turbulence = 0;
    INT m_Wind1Speed = 0, m_Wind2Speed = 0;
    CSpinControl m_Spin1, m_Spin2;
    CControlWindow m_List1, m_List2;
};
