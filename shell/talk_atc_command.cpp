// The main window's Talk ATC command.
#include "shell/talk_atc_command.h"

#include "flight/flight_model.h"
#include "shell/main_window.h"
#include "shell/messages.h"
#include "shell/talk_atc_dialog.h"
#include "world/atc_station.h"
#include "world/world.h"

namespace {

// Makes sure a station answers on the user's COM frequency before the request dialog is built, and
// shows a message otherwise; both branches lie between the paired Suspend calls.
constexpr UINT kNobodyListening = 267;
constexpr UINT kHandIcon = 16;

} // namespace

void OnTalkAtc(CMainWindow* window)
{
    window->Suspend(1);
    CWorld* world = window->m_View.GetWorld();
    CFlightModel* model = world ? world->m_pUserFlightModel : nullptr;
    // A missing world or user model counts as nobody listening.
    if (model && FindStationByFrequency(static_cast<float>(model->m_ComFrequency))) {
        CTalkAtcDlg dialog(window, world);
        dialog.DoModal();
    } else {
        ShowMessage(kNobodyListening, kHandIcon, 0);
    }
    window->Suspend(0);
}
