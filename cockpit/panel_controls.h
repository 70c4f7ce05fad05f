// The panel's controls: knobs, switches, key buttons, readouts and the
// balance ball, each over a rectangle of the panel bitmap with a source
// rectangle for its alternate image, a kind (0 to 11) and, for a key button,
// an action code.
//
// For now they keep their place in the panel and draw nothing.
#pragma once

#include "cockpit/instruments.h"

class CPanelControl : public CInstrument {
public:
    CPanelControl(CInstrumentPanel* panel, INT x1, INT y1, INT x2, INT y2, INT sx1, INT sy1, INT sx2, INT sy2,
                  INT kind, SHORT action);

    RECT m_Rect;
    RECT m_Source;
    SHORT m_Action;
};
