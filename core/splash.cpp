/*
 * Keeps one function pointer through which progress values are forwarded; while it is null they
 * are dropped.
 */
#include "core/splash.h"

namespace {
void (*g_SplashProgressTarget)(double) = nullptr;
}

void SetSplashProgress(double progress)
{
    if (g_SplashProgressTarget)
        g_SplashProgressTarget(progress);
}

void SetSplashProgressTarget(void (*target)(double progress))
{
    g_SplashProgressTarget = target;
}
