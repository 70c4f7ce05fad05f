// Shared pieces of the window-manager tests: a fixture that resets the
// platform, a window class whose procedure records every message, and a log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/window.h"

struct LoggedMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Messages that reached the logging procedure, in order.
std::vector<LoggedMessage>& MessageLog();
// Messages of one kind from the log, optionally for one window.
std::vector<LoggedMessage> Logged(UINT msg, HWND hwnd = nullptr);
void ClearLog();

// The procedure of the "Logger" classes: records, then DefWindowProcW.
LRESULT CALLBACK LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class WmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A window of class "Logger" (or "LoggerDbl", which has CS_DBLCLKS).
    HWND Make(const WCHAR* title, DWORD style, int x, int y, int w, int h, HWND parent = nullptr,
              int id = 0, bool dblclks = false);
};
