// Situations: writing a flight to its file, and restoring one, refused
// whole before anything is changed when the file cannot be used.
#include "world/situation.h"

#include <vector>

#include "core/file_names.h"
#include "core/stream.h"
#include "flight/flight_host.h"
#include "flight/flight_model.h"
#include "platform/files.h"
#include "platform/wstr.h"
#include "world/aircraft_objects.h"
#include "world/sim_view.h"
#include "world/situation_format.h"
#include "world/world.h"
#include "world/world_host.h"

namespace {

// The scenery built when the situation file is missing.
constexpr const WCHAR* kDefaultScenery = u"New York";
// More than the largest situation file: three strings of 511 characters,
// two flight states, the camera, the weather and the tow name.
constexpr DWORD kMaxSituationFile = 16384;

// Callers pass a name already tested by IsSafeFileName, or the literal "temp", since it is joined
// to the path as it stands: "temp" with ".bad" gives "stn\temp.bad" under the program folder.
CWString SituationPath(const WCHAR* name, const WCHAR* extension)
{
    return g_ProgramFolder + u"stn\\" + CWString(name) + extension;
}

int DataFileExists(const CWString& path)
{
    CDataFile file;
    if (!file.Open(path, 0))
        return 0;
    file.Close();
    return 1;
}

int NameExists(const CWString& name, const WCHAR* folder, const WCHAR* extension)
{
    // The name comes out of the situation file, so it is tested first: && stops there, and a name
    // that fails never becomes part of a path.
    return IsSafeFileName(name) && DataFileExists(g_ProgramFolder + folder + name + extension);
}

void Refuse(CSituationStatus* status, const CWString& reason)
{
    if (status) {
        status->result = SITUATION_REFUSED;
        status->reason = reason;
    }
}

// Reads a flight state record held in memory into a flight model.
void ApplyFlightState(CFlightModel* model, const BYTE* record)
{
    if (!model)
        return;
    CMemoryStream stream;
    stream.Write(record, kFlightStateSize);
    // ReadState must start at the record's first byte, not where the write ended.
    stream.Seek(0, STREAM_BEGIN);
    model->ReadState(stream);
}

// The checks that need the program folder: the scenery, the aircraft and
// the tow aircraft must be there.
int NamesExist(const CSituationData& data, CWString& reason)
{
    if (!NameExists(data.scenery, u"scenery\\", u".scn")) {
        reason = u"its scenery is missing";
        return 0;
    }
    if (!NameExists(data.aircraft, u"aircraft\\", u".air")) {
        reason = u"its aircraft is missing";
        return 0;
    }
    if (data.tow && !NameExists(data.towAircraft, u"aircraft\\", u".air")) {
        reason = u"its tow plane is missing";
        return 0;
    }
    return 1;
}

// Runs only after ParseSituation and NamesExist have passed, for nothing here can be refused or
// undone. The caller must go on with the returned world: it is `current` only when the scenery is
// the same.
CWorld* ApplySituation(const CSituationData& data, CWorld* current)
{
    const WorldHost& host = GetWorldHost();
    // No return may come between this and suspend(0) at the end, or the host would stay suspended.
    host.suspend(1);
    CWorld* world = current;
    if (current && current->m_SceneryName == data.scenery)
        current->LoadUserAircraft(data.aircraft, 0);
    else
        world = new CWorld(data.scenery, data.aircraft, 1);
    world->m_AircraftName = data.aircraft;
    ApplyFlightState(world->m_pUserFlightModel, data.flightState);
    // The stylus yoke is held only while the stylus is down.
    if (world->m_pUserFlightModel)
        world->m_pUserFlightModel->m_StylusYoke = 0;

    CSimView* view = host.view();
    if (view) {
        ReadCameraBlock(data.camera, view->m_Camera);
        // ReadCameraBlock leaves the pointer slots untouched, so they could still point at objects
        // of the flight before; both are set anew here.
        view->m_Camera.m_pViewed = world->GetUserAircraft();
        view->m_Camera.m_pTracked = nullptr;
    }
    GetFlightHost().panelChanged();
    world->m_Weather = data.weather;
    // The old objects go before the clouds and the tow plane are made, so that clearing cannot
    // take the new ones.
    world->ClearObjects();
    world->CreateCloudLayers();
    host.setDayHour(data.hour);
    if (view && view->m_Camera.m_nMode == VIEW_INT) {
        view->ResetCamera();
        view->m_Camera.m_pViewed = world->GetUserAircraft();
    }
    if (data.tow) {
        world->CreateTowPlane(data.towAircraft, 1);
        ApplyFlightState(world->m_pTowFlightModel, data.towState);
    }
    // Files of version 257 and 258 hold no angles; the view then keeps its own instead of taking
    // the default zeros in `data`.
    if (view && data.version > 258) {
        view->m_nExtPitch = data.extPitch;
        view->m_nExtYaw = data.extYaw;
    }
    host.suspend(0);
    return world;
}

} // namespace

// The order of the writes is the file format and must stay in step with ParseSituation. Once a
// write fails, && skips the later ones and ok stays 0.
int WriteSituation(CWorld* world, CFileStream& stream, const WCHAR* text)
{
    if (!world || !world->m_pUserFlightModel)
        return 0;
    // Stored low byte first: the magic 0x4532 becomes 32 45, and version 259, 0x0103, becomes 03
    // 01.
    const WORD head[2] = {kSituationMagic, kSituationVersion};
    int ok = stream.Write(&head[0], 2) && stream.Write(&head[1], 2);
    ok = ok && WriteCountedString(stream, world->m_SceneryName) && WriteCountedString(stream, world->m_AircraftName) &&
         WriteCountedString(stream, text);
    ok = ok && world->m_pUserFlightModel->WriteState(stream);
    CSimView* view = GetWorldHost().view();
    if (view) {
        ok = ok && WriteCameraBlock(stream, view->m_Camera);
    } else {
        // A world alone has no view: a fresh camera stands for it.
        CViewCamera camera;
        ok = ok && WriteCameraBlock(stream, camera);
    }
    ok = ok && WriteWeather(stream, world->m_Weather);
    const float hour = GetWorldHost().hour();
    ok = ok && stream.Write(&hour, 4);
    CFlightModel* tow = world->m_pTowFlightModel;
    // ParseSituation looks for a tow name and state only after a nonzero flag, so the flag and the
    // block below must follow the same pointer.
    const BYTE flag = tow ? 1 : 0;
    ok = ok && stream.Write(&flag, 1);
    if (tow)
        ok = ok && WriteCountedString(stream, tow->m_Name) && tow->WriteState(stream);
    const INT angles[2] = {view ? view->m_nExtPitch : 0, view ? view->m_nExtYaw : 0};
    ok = ok && stream.Write(&angles[0], 4) && stream.Write(&angles[1], 4);
    return ok ? 1 : 0;
}

CWorld* ReadSituation(CDataFile& file, CWString& text, CWorld* current, CSituationStatus* status)
{
    std::vector<BYTE> bytes(kMaxSituationFile);
    DWORD size = 0;
    // A read may return fewer bytes than asked for, so reading goes on until one returns 0 or the
    // buffer is full.
    while (size < kMaxSituationFile) {
        const DWORD n = file.Read(bytes.data() + size, kMaxSituationFile - size);
        if (n == 0)
            break;
        size += n;
    }
    CSituationData data;
    CWString reason;
    // The names are looked up only when the parse succeeded, and the check that fails gives the
    // reason.
    if (!ParseSituation(bytes.data(), size, data, reason) || !NamesExist(data, reason)) {
        Refuse(status, reason);
        return nullptr;
    }
    // Set only now, so a refused file leaves the caller's text as it was.
    text = data.text;
    if (status)
        status->result = SITUATION_LOADED;
    return ApplySituation(data, current);
}

int SituationExists(const WCHAR* name)
{
    return IsSafeFileName(name) && DataFileExists(SituationPath(name, u".stn"));
}

CWorld* LoadSituation(const WCHAR* name, CWString& text, CWorld* current, CSituationStatus* status)
{
    if (!IsSafeFileName(name)) {
        Refuse(status, u"its name is not a file name");
        return nullptr;
    }
    const CWString path = SituationPath(name, u".stn");
    CDataFile file;
    if (!file.Open(path, 0)) {
        if (status)
            status->result = SITUATION_MISSING;
        GetWorldHost().selectScenery(kDefaultScenery);
        return nullptr;
    }
    // The outcome is needed below even when the caller passed no status.
    CSituationStatus local;
    CSituationStatus& s = status ? *status : local;
    CWorld* world = ReadSituation(file, text, current, &s);
    // Closed before the rename below, which Windows can refuse while the file is open.
    file.Close();
    // A refused automatic situation is put aside, so that the next
    // automatic save writes a new one and the start is not refused again.
    if (s.result == SITUATION_REFUSED && _wcsicmp(name, u"temp") == 0)
        MoveFileW(path, SituationPath(u"temp", u".bad"));
    return world;
}

int SaveSituation(CWorld* world, const WCHAR* name, const WCHAR* text)
{
    if (!world || !IsSafeFileName(name))
        return 0;
    const CWString path = SituationPath(name, u".stn");
    const CWString temporary = SituationPath(name, u".stn.tmp");
    CFileStream stream;
    if (!stream.Open(temporary, 1 | STREAM_MODE_NEW_FILE))
        return 0;
    int ok = WriteSituation(world, stream, text);
    // The handle is taken from the stream and closed by hand so that a failing close counts as a
    // failed save; the stream is left with an invalid handle so that it does not close this one
    // again.
    const HANDLE handle = stream.m_hFile;
    stream.m_hFile = INVALID_HANDLE_VALUE;
    // CloseHandle stands first so that it runs even when the writing failed.
    ok = CloseHandle(handle) && ok;
    if (ok && MoveFileW(temporary, path))
        return 1;
    DeleteFileW(temporary);
    return 0;
}
