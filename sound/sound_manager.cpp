// Stand-in sound manager: state only, no output yet.
#include "sound/sound_manager.h"

void CSoundManager::Start()
{
    m_bRunning = m_bMute ? 0 : 1;
}

void CSoundManager::Stop()
{
    m_bRunning = 0;
    m_bEngineLoop = 0;
}

void CSoundManager::Update(INT) {}

void CSoundManager::SetEngineLoop(INT on)
{
    m_bEngineLoop = (on && m_bRunning) ? 1 : 0;
}
