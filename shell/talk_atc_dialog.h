// The Talk-to-ATC dialog: the requests the station of the COM frequency
// accepts, and for a landing authorisation the list of the scenery's
// airports, nearest first. The choice becomes the pilot's message on the
// station's queue.
#pragma once

#include "core/array.h"
#include "ui/dialog.h"

class CAtcStation;
class CWorld;
struct ScnAirport;

// Template 156: a list box (id 1010) over the whole dialog.
constexpr INT kTalkAtcTemplate = 156;
constexpr int kTalkAtcList = 1010;

// The order of two airports by their squared distance from (x, z), the
// user aircraft's position: -1, 0 or 1.
int CompareStationDistance(const ScnAirport* a, const ScnAirport* b, double x, double z);

class CTalkAtcDlg : public CDialogWindow {
public:
    CTalkAtcDlg(CWindow* owner, CWorld* world);
    ~CTalkAtcDlg() override;

    void OnOK() override;
    void DoDataExchange(CDialogExchange* exchange) override;
    BOOL OnInitDialog() override;
    // Takes the selected entry: a request, or the destination of a landing
    // authorisation.
    virtual void Accept();
    // The destination stage: every airport of the world, nearest first.
    void FillStationList();

    CPointerArray m_Airports;  // ScnAirport*, in list order
    INT m_nStage;              // 0 requests, 1 destinations
    CAtcStation* m_pStation;
    INT m_nCode;
    CControlWindow m_List;
    CWorld* m_pWorld;

private:
    void Queue(ScnAirport* from, ScnAirport* destination, INT kind);
};
