// The view's message lines, drawn into the frame bitmap before it is copied
// to the window: the last radio message, the main window's message line and
// the flight's status texts.
#include "flight/flight_model.h"
#include "platform/clock.h"
#include "platform/gdi.h"
#include "world/sim_view.h"
#include "world/world_host.h"

namespace {

// Draws text over the finished world picture. ShowRadioLine stores a line with its time, and
// DrawOverlays paints it until its life has passed, followed by the host's message and the status
// texts. The flight state is read afresh on each call, so a status text vanishes with its
// condition.
constexpr DWORD kRadioLineLifeMs = 4000;
constexpr INT kTextX = 20;

void DrawStatus(HDC dc, UINT id, COLORREF colour, int y)
{
    CWString text;
    text.LoadString(id);
    SetTextColor(dc, colour);
    ExtTextOutW(dc, kTextX, y, 0, nullptr, text, (UINT)text.GetLength(), nullptr);
}

}  // namespace

// A new line replaces the one showing. The time must come from GetTickCount, against which
// DrawOverlays measures the age.
void CSimView::ShowRadioLine(const CWString& text, INT alert, DWORD time)
{
    m_RadioLine = text;
    m_bRadioAlert = alert;
    m_RadioLineTime = time;
}

void CSimView::DrawOverlays(HDC dc)
{
    RECT client{0, 0, m_Surface.width, m_Surface.height};
    if (m_hWnd)
        GetClientRect(m_hWnd, &client);
    HGDIOBJ oldFont = m_hLabelFont ? SelectObject(dc, m_hLabelFont) : nullptr;
    const COLORREF red = RGB(255, 0, 0), magenta = RGB(255, 0, 255);

    if (!m_RadioLine.IsEmpty()) {
        RECT r = client;
        r.top += 2;
        // Long messages wrap inside a band 62 pixels high, starting 2 below the top.
        r.bottom = r.top + 62;
        SetTextColor(dc, m_bRadioAlert ? red : magenta);
        DrawStringInRect(&dc, m_RadioLine, &r, DT_WORDBREAK);
        // Tested after drawing, so an expired line is painted one last time and is gone from the
        // next frame.
        if (GetTickCount() - m_RadioLineTime > kRadioLineLifeMs)
            m_RadioLine = u"";
    }
    {
        CWString line;
        if (GetWorldHost().messageLine(line)) {
            SetTextColor(dc, red);
            ExtTextOutW(dc, kTextX, (client.top + client.bottom) / 2 - 10, 0, nullptr, line,
                        (UINT)line.GetLength(), nullptr);
        }
    }
    if (CFlightModel* fm = GetUserFlightModel()) {
        // In a client 240 pixels high these are 205 and 225.
        const int low = client.bottom - 35, lowest = client.bottom - 15;
        if (fm->m_Crashed)
            DrawStatus(dc, 152, red, low);
        if (fm->m_StallWarning)
            DrawStatus(dc, 264, red, low);
        if (fm->m_Airbrake > 0.1)
            DrawStatus(dc, 160, magenta, lowest);
        if (fm->m_GroundFriction > 5.0)
            DrawStatus(dc, 1070, magenta, low);
    }
    if (GetWorldHost().slew())
        DrawStatus(dc, 167, magenta, client.bottom - 35);
    // Puts back the DC's earlier font, so that the label font is not left selected when the
    // destructor deletes it.
    if (oldFont)
        SelectObject(dc, oldFont);
}
