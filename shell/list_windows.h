// The full-screen lists of the scenery's airports, VORs and NDBs, nearest
// to the user aircraft first. Some texts of each row are hits: left and
// right move a focus over the hits on screen, Enter or "Ok" activates the
// focused one (tune the COM radio, a NAV receiver or the ADF, or put the
// aircraft on a runway end). While a list window exists the simulation is
// suspended. CNavRadioDlg asks whether a VOR goes to NAV 1 or NAV 2.
#pragma once

#include "core/array.h"
#include "core/wstring.h"
#include "platform/gdi.h"
#include "ui/dialog.h"
#include "ui/window.h"

class CWorld;
struct ScnAirport;
struct ScnNavaid;

struct ListRow {
    INT top;     // offset from the top of the whole list
    INT height;
    const void* item;
};

struct ListHit {
    INT left, top, right, bottom;  // client coordinates
    INT kind;
    INT row;      // the row that painted it
    float value;  // a frequency or a runway number
};

// Hit kinds: frequencies 1..7 (kListFrequencyKinds), runway ILS 11 + 2k
// (end 1) and 12 + 2k (end 2), runway ends 100 + 2k and 101 + 2k, a
// navaid's frequency 50.
constexpr INT kNavaidHit = 50;
constexpr INT kNavRadioTemplate = 5512;
constexpr INT kRunwayEndHit = 100;
constexpr INT kIlsHit = 11;

class CListWindow : public CWindow {
public:
    explicit CListWindow(CWorld* world);
    ~CListWindow() override;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    int OnCreate(const CREATESTRUCTW* create) override;
    void OnDestroy() override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnHotKey(const CHotKeyMessage& message, UINT key, UINT modifiers) override;

    // Builds the rows once; returns the total height.
    virtual INT BuildList() = 0;
    virtual INT GetRowCount() const { return m_Rows.GetSize(); }
    virtual INT GetRowHeight(int i) const { return m_Rows[i].height; }
    virtual INT GetRowTop(int i) const { return m_Rows[i].top; }
    virtual INT GetHitCount() const { return m_Hits.GetSize(); }
    virtual void PaintItem(HDC dc, const RECT& row, int i) = 0;
    virtual void Activate(int hit) = 0;
    // Inverts the focused hit's rectangle (drawn twice, the pixels are back).
    virtual void DrawFocus();

    void OnPaint() override;
    void DrawScrollBar(HDC dc, RECT& client);
    // Appends the hit when it lies wholly inside the client area.
    BOOL AddVisibleHit(const ListHit& hit);
    // Closes the window; the object stays until the next list opens.
    void Close();
    // A text at (x, y) in the current font and colour.
    static void DrawText(HDC dc, int x, int y, const CWString& text);
    // A row's first two lines: "ID: ..." in the bold font, "Name: ..." in
    // the normal one, black on the row.
    void PaintIdAndName(HDC dc, int x, int y, const char* ident, const char* name);

    CArrayOf<ListRow> m_Rows;
    CWorld* m_pWorld;
    INT m_nTotalHeight;
    INT m_nScroll;
    INT m_nFirstRow;
    INT m_nFocus;
    HBRUSH m_hRowBrush;
    HFONT m_hBoldFont;
    HFONT m_hNormalFont;
    CArrayOf<ListHit> m_Hits;
};

class CAirportListWindow : public CListWindow {
public:
    using CListWindow::CListWindow;
    static CAirportListWindow* Open(CWorld* world);
    INT BuildList() override;
    void PaintItem(HDC dc, const RECT& row, int i) override;
    void Activate(int hit) override;
};

class CNavaidListWindow : public CListWindow {
public:
    CNavaidListWindow(CWorld* world, INT kind) : CListWindow(world), m_nKind(kind) {}
    INT BuildList() override;
    void PaintItem(HDC dc, const RECT& row, int i) override;

    INT m_nKind;  // NAVAID_VOR or NAVAID_NDB
};

class CVorListWindow : public CNavaidListWindow {
public:
    explicit CVorListWindow(CWorld* world);
    static CVorListWindow* Open(CWorld* world);
    void Activate(int hit) override;
};

class CNdbListWindow : public CNavaidListWindow {
public:
    explicit CNdbListWindow(CWorld* world);
    static CNdbListWindow* Open(CWorld* world);
    void Activate(int hit) override;
};

// The one list window object, or null; it outlives its window.
extern CListWindow* g_pListWindow;

class CNavRadioDlg : public CDialogWindow {
public:
    CNavRadioDlg(CWindow* owner, float frequency);
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDialogExchange* exchange) override;
    BOOL OnInitDialog() override;
    virtual void ChooseNav1();
    virtual void ChooseNav2();

    CWString m_Question;
    INT m_nChoice;  // -1 none, 0 NAV 1, 1 NAV 2
};
