// The sound manager: the sound system as the rest of the program sees it.
//
// Embedded in the main window, it loads the user aircraft's named samples
// from "sounds\" + name + ".wav" through a name-keyed cache and offers the
// cues: four looping sounds switched on and off (engine, stall warning, flap
// motor, variometer tone) and six one-shots (gear, stall, click, touchdown,
// gun, crash). It starts and stops the wave-out device around every pause of
// the simulation and, on every tick, lets the mixer fill the ring ahead of
// the play position. The mute setting (SND\MUTE) silences everything.
#pragma once

#include "core/map.h"
#include "platform/types.h"
#include "sound/mixer.h"

class CFlightModel;

// A looping cue's hold on a mixer channel. A one-shot may take the channel
// over; from then on the loop no longer owns it and counts as off: it reads
// as null, so neither switching it off nor changing its rate touches the
// sound that took the channel.
class CSoundLoop {
public:
    // The channel while this loop still plays on it, else null.
    CSoundChannel* Owned() const
    {
        return m_pChannel && m_pChannel->m_pSample && m_pChannel->m_nStartSerial == m_nSerial ? m_pChannel
                                                                                             : nullptr;
    }
    operator CSoundChannel*() const { return Owned(); }
    // The loop was started and has not been switched off (it may have lost
    // its channel since).
    BOOL IsSet() const { return m_pChannel != nullptr; }
    void Set(CSoundChannel* channel)
    {
        m_pChannel = channel;
        m_nSerial = channel ? channel->m_nStartSerial : 0;
    }
    void Clear() { Set(nullptr); }

private:
    CSoundChannel* m_pChannel = nullptr;
    DWORD m_nSerial = 0;
};

class CSoundManager {
public:
    // The cache empty, nothing loaded, the mute flag from SND\MUTE, the mixer
    // initialised for 3 channels and a 32768-byte ring.
    CSoundManager();
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Loads the sample set of the flight model being loaded (the world's user
    // aircraft). The loops stop first. Null: the loops stop, nothing loads.
    void LoadAircraftSounds(const CFlightModel* model);
    // The sample of a name, from the cache or from its file, stored in the
    // slot. A missing file (or a name that is not a plain file name) is
    // reported once per name with its path and " missing"; the slot is then
    // empty and the name stays silent.
    CSoundSample* GetSample(CSoundSample*& slot, const WCHAR* name);
    // The channel playing the sample, or null when muted or the mixer gives
    // none.
    CSoundChannel* Play(CSoundSample* sample, INT playLength, INT rate, INT volume, INT priority,
                        BOOL freeOnly = FALSE);

    // At every resume: loads the samples when none are, opens the device.
    // Nothing while running or muted.
    void Start();
    // At every pause: closes the device; every loop is off.
    void Stop();
    // Every tick, with the frame time in milliseconds: mixes 20 samples per
    // millisecond beyond the play position or what is mixed already,
    // whichever is further, never more than kMaxMixLead ahead of the device.
    void Update(INT dt);
    void StopLoops();
    void StopChannel(CSoundChannel* channel);

    // The looping cues (non-zero = on).
    void SetEngineLoop(BOOL on);
    void SetStallLoop(BOOL on);
    void SetFlapsLoop(BOOL on);
    void SetVarioLoop(BOOL on);
    // The one-shots.
    void PlayGear();
    void PlayStall();
    void PlayClick();
    void PlayTouch();
    void PlayFire();
    void PlayCrash();

    // The engine loop still plays on its channel.
    BOOL IsEngineLoopPlaying() const { return m_pEngineLoop.Owned() != nullptr; }
    BOOL IsRunning() const { return m_bRunning; }

    CSampleMap m_Cache;
    // SND\MUTE: no sound at all.
    INT m_bMute;
    // The aircraft's sample slots, null while not loaded.
    CSoundSample* m_pStall;
    CSoundSample* m_pEngine;
    CSoundSample* m_pGear;
    CSoundSample* m_pFlaps;
    CSoundSample* m_pTouch;
    CSoundSample* m_pCrash;
    CSoundSample* m_pClick;
    CSoundSample* m_pVario;
    CSoundSample* m_pHit;  // loaded; no cue plays it
    CSoundSample* m_pFire;
    // The channels of the looping cues while they play. The flight model
    // pitches the engine and the variometer tone through them
    // (m_Mixer.SetChannelRate).
    CSoundLoop m_pEngineLoop;
    CSoundLoop m_pStallLoop;
    CSoundLoop m_pFlapsLoop;
    CSoundLoop m_pVarioLoop;
    INT m_bRunning;
    CSoundMixer m_Mixer;

private:
    void LoopOn(CSoundLoop& loop, CSoundSample* sample);
    void LoopOff(CSoundLoop& loop);
    void PlayOneShot(CSoundSample* sample);
};

// Samples mixed per millisecond of frame time on each tick.
constexpr INT g_MixLeadPerMs = 20;
// Every cue plays at its sample's own speed, at half amplitude, priority 0.
constexpr INT kCueRate = 256;
constexpr INT kCueVolume = 2048;
constexpr INT kCuePriority = 0;
