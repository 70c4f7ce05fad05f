// The sound manager: the sample cache, the cues, and the device around the
// pauses of the simulation.
#include "sound/sound_manager.h"

#include <algorithm>

#include "core/datafile.h"
#include "core/settings_defaults.h"
#include "core/wstring.h"
#include "flight/flight_model.h"
#include "platform/msgbox.h"
#include "world/world.h"
#include "world/world_host.h"

namespace {

constexpr int kCacheBuckets = 17;
constexpr int kCacheBlockSize = 10;
constexpr INT kChannels = 3;
constexpr INT kRingBits = 15;

// Sound names come from aircraft files and become "sounds\" paths: only
// plain file names are taken.
bool IsPlainFileName(const WCHAR* name)
{
    for (const WCHAR* c = name; *c; ++c) {
        if (*c == u'\\' || *c == u'/' || *c == u':')
            return false;
        if (c[0] == u'.' && c[1] == u'.')
            return false;
    }
    return true;
}

} // namespace

CSoundManager::CSoundManager()
    : m_Cache(kCacheBlockSize), m_bMute(0), m_pStall(nullptr), m_pEngine(nullptr), m_pGear(nullptr),
      m_pFlaps(nullptr), m_pTouch(nullptr), m_pCrash(nullptr), m_pClick(nullptr), m_pVario(nullptr),
      m_pHit(nullptr), m_pFire(nullptr), m_bRunning(0)
{
    m_Cache.InitHashTable(kCacheBuckets);
    m_bMute = GetWorldHost().readSettingInt(SETTING_SND_MUTE);
    m_Mixer.Init(kChannels, kRingBits);
}

CSoundManager::~CSoundManager()
{
    m_Mixer.Shutdown();
    m_Cache.RemoveAll();
}

void CSoundManager::LoadAircraftSounds(const CFlightModel* model)
{
    StopLoops();
    if (!model)
        return;
    const CWString* names = model->m_SoundNames;
    GetSample(m_pStall, names[CFlightModel::SoundStall]);
    GetSample(m_pEngine, names[CFlightModel::SoundEngine]);
    GetSample(m_pVario, u"Vario");
    GetSample(m_pGear, names[CFlightModel::SoundGear]);
    GetSample(m_pFlaps, names[CFlightModel::SoundFlaps]);
    GetSample(m_pTouch, names[CFlightModel::SoundTouch]);
    GetSample(m_pCrash, names[CFlightModel::SoundCrash]);
    GetSample(m_pClick, u"click");
    GetSample(m_pHit, names[CFlightModel::SoundHit]);
    GetSample(m_pFire, names[CFlightModel::SoundFire]);
}

CSoundSample* CSoundManager::GetSample(CSoundSample*& slot, const WCHAR* name)
{
    const CWString key(name);
    void* cached = nullptr;
    if (m_Cache.Lookup(key, cached)) {
        slot = static_cast<CSoundSample*>(cached);
        return slot;
    }
    CWString path = g_ProgramFolder;
    path += u"sounds\\";
    path += name;
    path += u".wav";
    CDataFile file;
    if (IsPlainFileName(name) && file.Open(path, 0)) {
        slot = m_Mixer.LoadWavStream(file);
        file.Close();
    } else {
        CWString text = path;
        text += u" missing";
        MessageBoxW(nullptr, text, u"Aerivo", MB_ICONHAND);
        // The name stays silent: no other sample plays in its place.
        slot = nullptr;
    }
    m_Cache[key] = slot;
    return slot;
}

CSoundChannel* CSoundManager::Play(CSoundSample* sample, INT playLength, INT rate, INT volume, INT priority,
                                   BOOL freeOnly)
{
    if (m_bMute)
        return nullptr;
    return m_Mixer.StartChannel(sample, playLength, rate, volume, priority, freeOnly);
}

void CSoundManager::Start()
{
    if (m_bRunning || m_bMute)
        return;
    if (!m_pEngine)
        if (CWorld* world = GetWorldHost().currentWorld())
            LoadAircraftSounds(world->m_pUserFlightModel);
    m_bRunning = 1;
    m_Mixer.OpenDevice();
}

void CSoundManager::Stop()
{
    m_Mixer.CloseDevice();
    m_bRunning = 0;
    StopLoops();
}

void CSoundManager::Update(INT dt)
{
    if (m_bMute)
        return;
    const DWORD p = m_Mixer.GetPlayPosition();
    if (dt == 0)
        return;
    DWORD base = m_Mixer.GetMixedUpTo();
    if (static_cast<LONG>(p - base) > 0)
        base = p;
    m_Mixer.SetMixedUpTo(base);
    // The lead over the device is held within kMaxMixLead.
    const LONGLONG wanted = static_cast<LONGLONG>(base - p) + static_cast<LONGLONG>(g_MixLeadPerMs) * dt;
    const LONGLONG lead = std::min<LONGLONG>(wanted, kMaxMixLead);
    if (lead > static_cast<LONGLONG>(base - p))
        m_Mixer.MixUpTo(p + static_cast<DWORD>(lead));
}

void CSoundManager::StopChannel(CSoundChannel* channel)
{
    m_Mixer.ChannelDone(channel);
    if (channel)
        channel->m_pSample = nullptr;
}

void CSoundManager::StopLoops()
{
    for (CSoundLoop* loop : {&m_pEngineLoop, &m_pStallLoop, &m_pFlapsLoop, &m_pVarioLoop})
        LoopOff(*loop);
    m_Mixer.StopAllChannels();
}

// A loop that still owns its channel keeps it. One that lost it to another
// sound starts again, but only on a free channel, so a loop switched on at
// every tick never cuts the sound that took its channel; until a channel is
// free it stays waiting.
void CSoundManager::LoopOn(CSoundLoop& loop, CSoundSample* sample)
{
    if (loop.Owned())
        return;
    const BOOL restart = loop.IsSet();
    CSoundChannel* channel = Play(sample, kLoopPlayLength, kCueRate, kCueVolume, kCuePriority, restart);
    if (channel || !restart)
        loop.Set(channel);
}

// Stops the loop's sound only while the loop still owns the channel.
void CSoundManager::LoopOff(CSoundLoop& loop)
{
    if (CSoundChannel* channel = loop.Owned())
        StopChannel(channel);
    loop.Clear();
}

void CSoundManager::SetEngineLoop(BOOL on)
{
    if (!m_pEngine)
        return;
    if (on)
        LoopOn(m_pEngineLoop, m_pEngine);
    else
        LoopOff(m_pEngineLoop);
}

void CSoundManager::SetVarioLoop(BOOL on)
{
    if (!m_pVario)
        return;
    if (on)
        LoopOn(m_pVarioLoop, m_pVario);
    else
        LoopOff(m_pVarioLoop);
}

void CSoundManager::SetStallLoop(BOOL on)
{
    if (!on)
        LoopOff(m_pStallLoop);
    else if (m_pStall)
        LoopOn(m_pStallLoop, m_pStall);
}

void CSoundManager::SetFlapsLoop(BOOL on)
{
    if (!on)
        LoopOff(m_pFlapsLoop);
    else if (m_pFlaps)
        LoopOn(m_pFlapsLoop, m_pFlaps);
}

void CSoundManager::PlayOneShot(CSoundSample* sample)
{
    if (sample)
        Play(sample, 0, kCueRate, kCueVolume, kCuePriority);
}

void CSoundManager::PlayGear() { PlayOneShot(m_pGear); }
void CSoundManager::PlayStall() { PlayOneShot(m_pStall); }
void CSoundManager::PlayClick() { PlayOneShot(m_pClick); }
void CSoundManager::PlayTouch() { PlayOneShot(m_pTouch); }
void CSoundManager::PlayFire() { PlayOneShot(m_pFire); }
void CSoundManager::PlayCrash() { PlayOneShot(m_pCrash); }
