// The class records' constructor and the panel's class table.
#include "cockpit/panel_loader_classes.h"

#include "cockpit/efis.h"

// Maps a panel control's type number to the class record that can make its object, by a linear
// table walk.
CClassRecord::CClassRecord(const WCHAR* className, const WCHAR* baseName, Factory factory)
    : m_ClassName(className), m_BaseName(baseName), m_Factory(factory)
{
}

const CPanelClassEntry g_PanelClassTable[] = {
    {14, &g_SpeedSliderClass}, {15, &g_HeightSliderClass}, {16, &g_HeadSliderClass},
    {17, &g_EfisHsiClass},     {18, &g_VsSliderClass},     {0, nullptr},
};

const CClassRecord* FindPanelClass(INT type)
{
    // The null record ends the walk, so new entries must go before it.
    for (const CPanelClassEntry* e = g_PanelClassTable; e->record; ++e) {
        if (e->type == type)
            return e->record;
    }
    return nullptr;
}
