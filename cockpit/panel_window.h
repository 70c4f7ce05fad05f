// The instrument-panel window, below the 3D view.
//
// Stand-in until the panel is built: no panel is loaded, so its height is 0
// and the view takes the whole window.
#pragma once

#include "shell/window.h"

class CWorld;
class CFlightModel;

class CPanelWindow : public CWindow {
public:
    // Redraws the instruments (0: only what changed).
    void RedrawPanel(INT full);
    // The panel shows this aircraft's flight model.
    void SetFlightModel(CFlightModel* model) { m_pFlightModel = model; }
    // The rows the panel takes at the bottom of the main window.
    INT GetCurrentHeight() const { return m_nCurrentHeight; }

    CWorld* m_pWorld = nullptr;
    CFlightModel* m_pFlightModel = nullptr;
    INT m_nCurrentHeight = 0;
};
