// Modal dialogs: a CDialogWindow lives on its caller's stack, runs with
// DoModal and moves its values in and out of its controls through one data
// exchange (DoDataExchange with a CDialogExchange).
#pragma once

#include "core/wstring.h"
#include "platform/dialog.h"
#include "ui/window.h"

// The record handed to a dialog's data exchange.
class CDialogExchange {
public:
    CWindow* m_pDialog;
    // 0: values into the controls; 1: controls into the values.
    BOOL m_bSave;
};

class CDialogWindow : public CWindow {
public:
    CDialogWindow(INT templateId, CWindow* owner) : m_nTemplateId(templateId), m_pOwner(owner) {}

    // Returns 0: the dialog manager's default handling applies.
    LRESULT DefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // End the dialog with IDOK / IDCANCEL.
    void OnOK() override;
    void OnCancel() override;
    virtual void EndDialog(INT result);
    // Makes the dialog full screen; returns 1.
    virtual BOOL OnInitDialog();

    // Runs the dialog modally; returns the value given to EndDialog.
    INT_PTR DoModal();

    // The dialog procedure of every CDialogWindow: the object lives in the
    // dialog's user word.
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    INT m_nTemplateId;
    CWindow* m_pOwner;
};

// Each moves one value between a control and the exchange's direction.
// Out of a control, text is read into a buffer of 256 units.
void ExchangeText(CDialogExchange* exchange, int id, CWString& value);
// A null format means "%.2f". Into the control the edit is also put into its
// numeric input mode.
void ExchangeFloat(CDialogExchange* exchange, int id, float& value, const WCHAR* format);
void ExchangeCheck(CDialogExchange* exchange, int id, INT& value);
