// The aircraft filter: the propeller disc, night lights and the part
// visibility records of the flight model (gear, lights, strobes, engine,
// airbrake), then the object's part offset (debris after a crash).
#include <cstring>

#include "flight/flight_model.h"
#include "render/filter_scratch.h"
#include "render/mesh_draw.h"
#include "world/object3d.h"
#include "world/part_filters.h"

namespace {

enum {
    kVisibilityGear = 7,
    kVisibilityLights = 8,
    kVisibilityStrobes = 9,
    kVisibilityEngine = 10,
    kVisibilityAirbrake = 11,
};

struct Visibility {
    int32_t kind;
    float value;
    int32_t partCode;
};

// A record of the aircraft file: i32 kind, float value, i32 part code,
// little-endian.
Visibility ReadVisibility(const CVisibilityRecord& record)
{
    auto word = [&](int at) {
        return static_cast<uint32_t>(record.bytes[at]) | (static_cast<uint32_t>(record.bytes[at + 1]) << 8) |
               (static_cast<uint32_t>(record.bytes[at + 2]) << 16) |
               (static_cast<uint32_t>(record.bytes[at + 3]) << 24);
    };
    Visibility v;
    v.kind = static_cast<int32_t>(word(0));
    const uint32_t bits = word(4);
    std::memcpy(&v.value, &bits, sizeof(v.value));
    v.partCode = static_cast<int32_t>(word(8));
    return v;
}

// trunc(value) as an integer; out of range (or not a number) is no match
// for any of the small values compared with.
int64_t Truncated(float value)
{
    if (!(value > -1e9f && value < 1e9f))
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

// Shows the propeller disc with the next blur frame, unlit, as a per-draw
// texture of its own size; false when the frames are missing.
bool ShowPropellerFrame(CMeshPart** part)
{
    const CPropellerFrame* frame = GetPropellerFrame(g_PropellerFrameCounter);
    g_PropellerFrameCounter = g_PropellerFrameCounter >= 2 ? 0 : g_PropellerFrameCounter + 1;
    if (!frame)
        return false;
    CMeshPart* scratch = ScratchPart(part);
    scratch->m_nFlags |= MESH_FLAG_UNLIT;
    scratch->m_pPixels = frame->pixels;
    scratch->m_bNoTexture = 0;
    scratch->m_nWidth = frame->width;
    scratch->m_nHeight = frame->height;
    // The frame wins over the part's variants.
    for (CMeshTextureVariant& variant : scratch->m_Variants)
        variant = CMeshTextureVariant{0, 0, nullptr};
    return true;
}

} // namespace

int FilterAircraftPart(CMesh*, int partIndex, INT* offset, CObject3D* object, CMeshPart** part,
                       CFlightModel* model, const CPartFilterEnvironment& environment)
{
    if (!model)
        return 1;
    g_MaxDotRadius = 100;
    const int k = (*part)->m_nSlot;
    if (k == PART_PROPELLER) {
        if (model->GetEngineRpm() < 10.0 || model->m_EngineStopped[0])
            return 0;
        if (!ShowPropellerFrame(part))
            return 0;
    }
    if (k == PART_NIGHT_LIGHT && IsDaytime(environment.hour))
        return 0;
    const CRigidBody& body = model->m_Body;
    int records = body.m_nVisibilityRecords;
    if (records > CRigidBody::MaxVisibilityRecords)
        records = CRigidBody::MaxVisibilityRecords;
    for (int i = 0; i < records; ++i) {
        const Visibility v = ReadVisibility(body.m_VisibilityRecords[i]);
        if (v.partCode != k)
            continue;
        const int64_t value = Truncated(v.value);
        switch (v.kind) {
        case kVisibilityGear:
            if (v.value >= 1.0f ? !(model->m_GearExtension < 1.0) : !(model->m_GearExtension >= 1.0))
                return 0;
            break;
        case kVisibilityLights:
            if (value != (model->m_Lights ? 0 : 1))
                return 0;
            break;
        case kVisibilityStrobes: {
            const int expected = model->m_Strobes && (environment.tick & 2047) >= 1023 ? 0 : 1;
            if (value != expected)
                return 0;
            break;
        }
        case kVisibilityEngine:
            if (value != model->m_EngineStopped[0])
                return 0;
            break;
        case kVisibilityAirbrake:
            if (value != (model->m_Airbrake < 0.1 ? 1 : 0))
                return 0;
            break;
        default:
            break;
        }
    }
    VectorQ15 moved = {offset[0], offset[1], offset[2]};
    const int result = object->GetPartOffset(moved, partIndex);
    offset[0] = moved.x;
    offset[1] = moved.y;
    offset[2] = moved.z;
    return result;
}
