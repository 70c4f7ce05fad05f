// The EFIS instruments' class records and their initialisation; they draw
// nothing yet.
#include "cockpit/efis.h"

#include <new>

namespace {

// Factory for the class records, one instance per instrument type; returns null when memory runs
// out instead of throwing.
template <class T>
CObject* Make()
{
    return new (std::nothrow) T;
}

} // namespace

// Second step after the factory, which can pass no arguments: supplies the panel, rectangle and
// kind.
void CEfisInstrument::Init(CInstrumentPanel* panel, INT x1, INT y1, INT x2, INT y2, INT type)
{
    SetOwner(panel);
    m_Rect = RECT{x1, y1, x2, y2};
    m_Kind = type;
}

const CClassRecord g_SpeedSliderClass(u"CSpeedSlider", u"CObject", Make<CSpeedSlider>);
const CClassRecord g_HeightSliderClass(u"CHeightSlider", u"CObject", Make<CHeightSlider>);
const CClassRecord g_HeadSliderClass(u"CHeadSlider", u"CObject", Make<CHeadSlider>);
const CClassRecord g_EfisHsiClass(u"CEfisHSI", u"CObject", Make<CEfisHSI>);
const CClassRecord g_VsSliderClass(u"CVSSlider", u"CObject", Make<CVSSlider>);

// Gives null for a null object or another class.
CEfisInstrument* AsEfisInstrument(CObject* object)
{
    return dynamic_cast<CEfisInstrument*>(object);
}
