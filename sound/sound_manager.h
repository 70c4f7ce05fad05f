// The sound manager: plays, stops and pitches the named sound cues.
//
// Stand-in until the sound cues are built: it keeps only the state the main
// window reads and drives (running, muted, the engine loop) and plays
// nothing.
#pragma once

#include "platform/types.h"

class CSoundManager {
public:
    // Starts the sound output, unless muted.
    void Start();
    // Stops every sound.
    void Stop();
    // One frame of dt milliseconds.
    void Update(INT dt);
    // Starts (1) or stops (0) the engine's loop.
    void SetEngineLoop(INT on);
    BOOL IsEngineLoopPlaying() const { return m_bEngineLoop; }
    BOOL IsRunning() const { return m_bRunning; }

    // SND\MUTE: no sound at all.
    INT m_bMute = 0;

private:
    BOOL m_bRunning = 0;
    BOOL m_bEngineLoop = 0;
};
