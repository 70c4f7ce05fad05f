// The panel controls' construction; they draw nothing yet.
#include "cockpit/panel_controls.h"

CPanelControl::CPanelControl(CInstrumentPanel* panel, INT x1, INT y1, INT x2, INT y2, INT sx1, INT sy1, INT sx2,
                             INT sy2, INT kind, SHORT action)
    : m_Rect{x1, y1, x2, y2}, m_Source{sx1, sy1, sx2, sy2}, m_Action(action)
{
    SetOwner(panel);
    m_Kind = kind;
}
