// Runtime class records: the EFIS instruments are created by type through a
// table of class records, each naming its class and holding a factory that
// makes a new object of it.
#pragma once

#include "core/wstring.h"
#include "platform/types.h"

// The base of every class made through a class record.
class CObject {
public:
    virtual ~CObject() = default;
};

class CClassRecord {
public:
    typedef CObject* (*Factory)();
    CClassRecord(const WCHAR* className, const WCHAR* baseName, Factory factory);

    CWString m_ClassName;
    CWString m_BaseName;
    Factory m_Factory;
};

struct CPanelClassEntry {
    INT type;
    const CClassRecord* record;
};

// {14, "CSpeedSlider"}, {15, "CHeightSlider"}, {16, "CHeadSlider"},
// {17, "CEfisHSI"}, {18, "CVSSlider"}, ended by {0, null}.
extern const CPanelClassEntry g_PanelClassTable[];

// The class record of a control type, or null when the type is not in the
// table (the walk stops at the terminating entry).
const CClassRecord* FindPanelClass(INT type);
