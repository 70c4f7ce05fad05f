// The Avionics dialog: the user aircraft's OBS radials, NAV1, NAV2, ADF and
// COMM frequencies, lights, strobes and the autopilot. Horizontal up-downs
// step through the nearest stations and the reciprocal radials; labels show
// the tuned stations' identifiers.
#pragma once

#include "core/array.h"
#include "core/wstring.h"
#include "ui/dialog.h"

class CFlightModel;
class CWorld;
struct ScnNavaid;

constexpr INT kAvionicsTemplate = 5513;

class CAvionicsDlg : public CDialogWindow {
public:
    CAvionicsDlg(CFlightModel* model, CWindow* owner);
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDialogExchange* exchange) override;
    // The three check boxes, either way.
    void ExchangeChecks(CDialogExchange* exchange);
    // An up-down step of the focused control to `position`.
    void OnHScroll(UINT code, UINT position);
    void UpdateTexts();
    // The six labels into their static texts.
    void ShowLabels();
    // Reads and checks every edit: 0 (after a message naming the field)
    // when one does not parse or is out of range; nothing is stored then.
    BOOL ReadFields();

    CWorld* m_pWorld;
    CTypedPtrArray<ScnNavaid> m_Vors;
    CTypedPtrArray<ScnNavaid> m_Ndbs;
    CFlightModel* m_pModel;
    float m_Obs1 = 0, m_Obs2 = 0;
    float m_Nav1 = 0, m_Nav2 = 0, m_Adf = 0, m_Comm = 0;
    INT m_Lights = 0, m_Strobes = 0, m_AutopilotEnable = 0;
    float m_AutopilotHeading = 0;
    float m_AutopilotAltitude = 0;
    INT m_Nav1Coupling = 0;
    // The heading edit read "NAV1" at OK: the selected heading stays.
    BOOL m_bKeepSelectedHeading = 0;
    CWString m_Nav1Label, m_Nav2Label, m_AdfLabel, m_CommLabel;
    float m_Nav1Bearing = 0, m_Nav2Bearing = 0;
    CWString m_Obs1Label, m_Obs2Label;
    CSpinControl m_Spins[6];
};
