// The EFIS instruments of the panel (control types 14 to 18): speed,
// altitude and heading tapes, the EFIS HSI and the vertical speed bar. They
// are made through their class records and initialised with their panel,
// rectangle and type.
//
// For now they keep their place in the panel and draw nothing.
#pragma once

#include "cockpit/instruments.h"
#include "cockpit/panel_loader_classes.h"

class CEfisInstrument : public CInstrument {
public:
    // Stores the owner, the rectangle and the type as the kind.
    virtual void Init(CInstrumentPanel* panel, INT x1, INT y1, INT x2, INT y2, INT type);

    RECT m_Rect{0, 0, 0, 0};
};

class CSpeedSlider : public CEfisInstrument, public CObject {};
class CHeightSlider : public CEfisInstrument, public CObject {};
class CHeadSlider : public CEfisInstrument, public CObject {};
class CEfisHSI : public CEfisInstrument, public CObject {};
class CVSSlider : public CEfisInstrument, public CObject {};

// The five class records.
extern const CClassRecord g_SpeedSliderClass;
extern const CClassRecord g_HeightSliderClass;
extern const CClassRecord g_HeadSliderClass;
extern const CClassRecord g_EfisHsiClass;
extern const CClassRecord g_VsSliderClass;

// The object a class record's factory made, as the instrument it is; null
// when it is not an EFIS instrument.
CEfisInstrument* AsEfisInstrument(CObject* object);
