// Stand-in instrument panel: nothing to draw yet.
#include "cockpit/panel_window.h"

void CPanelWindow::RedrawPanel(INT) {}
