// The splash progress bar as the core sees it: a forwarding routine that the
// splash window connects to while it exists. Until a target is installed (and
// after it is removed) progress reports go nowhere, so the core and its tests
// never need a window.
#pragma once

// Reports start-up progress, 0 to 100.
void SetSplashProgress(double progress);

// Installs the routine that shows progress, or null to disconnect it.
void SetSplashProgressTarget(void (*target)(double progress));
