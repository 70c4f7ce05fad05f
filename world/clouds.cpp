/*
 * Scatters clouds by weather layer, places thermals under clouds or over terrain, and flies the
 * birds and gliders that circle in thermals. Each cloud goes into both the object tree and
 * m_Clouds, and one that carries a thermal is linked to it by pointers both ways. Cloud and
 * terrain thermals share m_Thermals, where a set m_pOwner marks the cloud kind; clearing relies on
 * that mark. Circlers belong to the tree, so a thermal's list of them has to be emptied through
 * the world before the thermal is deleted.
 */
#include "world/clouds.h"

#include <cstdint>

#include "core/settings_defaults.h"
#include "platform/rand.h"
#include "render/model.h"
#include "render/paint.h"
#include "world/world.h"

INT ReadWorldSetting(const CIntSetting& setting);

CThermal::CThermal()
    : m_pOwner(nullptr), m_x(0), m_z(0), m_nCeiling(800000), m_fStrength(0), m_nRadius(0), m_nOuterRadius(0)
{
}

void CThermal::SetRandomLift()
{
    // Strength comes out zero or negative. A draw of 16384 gives about -65.5, and the next two
    // draws, if also 16384, give radius 362144 and outer radius 543216.
    m_fStrength = (float)(plat::rand() * -80 * 5e-5);
    m_nRadius = (plat::rand() + 6250) * 16;
    m_nOuterRadius = (INT)(m_nRadius * 1.5);
}

void CThermal::SpawnCirclers(CWorld* world)
{
    // A thermal that already has circlers keeps them, but one that drew none may draw again on a
    // later call.
    if (!world || m_Circlers.GetSize() > 0)
        return;
    // Splits a 15-bit draw into thirds: up to 10922 gives 0, up to 21845 gives 1, above that 2.
    int n = (plat::rand() * 3) >> 15;
    if (n > 2)
        n = 2;
    for (int i = 0; i < n; ++i) {
        CCirclingObject* c = new CCirclingObject();
        c->m_nType = OBJECT_CIRCLER;
        c->SetModel(GetModel(plat::rand() < 20000 ? u"bird" : u"planeador"));
        c->m_nCentreX = m_x;
        c->m_nCentreZ = m_z;
        c->m_nRadius = plat::rand() / 16 + 100;
        c->m_nPhase = 0;
        // The sign picks the direction of turn, and small circles turn faster: a draw of 20000
        // with radius 500 gives 3616 / 500 = 7. The 100 added to the radius keeps the divisor from
        // being zero.
        c->m_nAngularSpeed = (plat::rand() - 16384) / c->m_nRadius;
        c->m_nClimb = 1;
        c->m_nCeiling = m_nCeiling;
        // Starts at a random part of the ceiling, so circlers don't climb in step. With ceiling
        // 800000 and a draw of 16384 it starts at 400000 and later restarts at 66666.
        c->m_nHeight = (INT)((double)(float)m_nCeiling * plat::rand() / 32768);
        c->m_nRestartHeight = c->m_nHeight / 6;
        c->m_x = c->m_nCentreX;
        c->m_y = c->m_nHeight;
        c->m_z = c->m_nCentreZ;
        world->m_Root.Insert(c);
        m_Circlers.Add(c);
    }
}

void CThermal::ClearCirclers(CWorld* world)
{
    // Without a world the list is emptied but the objects stay in the tree.
    if (world)
        for (int i = 0; i < m_Circlers.GetSize(); ++i)
            world->RemoveObject(static_cast<CObject3D*>(m_Circlers[i]));
    m_Circlers.RemoveAll();
}

CCirclingObject::CCirclingObject()
    : m_nCentreX(0), m_nHeight(0), m_nCentreZ(0), m_nRadius(100), m_nPhase(0), m_nAngularSpeed(0), m_nClimb(1),
      m_nCeiling(0), m_nRestartHeight(0)
{
}

void CCirclingObject::Animate(CWorld* world, double)
{
    if (!world)
        return;
    const CTreeBox& box = world->m_VisibilityBoxes[0];  // half-size r
    // Tests the centre, not the moving position, so a circler can't flicker between flying and
    // parked as it goes round.
    const bool near = box.x0 <= m_nCentreX && m_nCentreX <= box.x1 && box.z0 <= m_nCentreZ && m_nCentreZ <= box.z1;
    if (!near) {
        // Far away it waits at the centre; phase and height are kept, and the flight resumes from
        // them.
        m_x = m_nCentreX;
        m_y = m_nHeight;
        m_z = m_nCentreZ;
        return;
    }
    // Phase and height advance by a fixed step per call, whatever the elapsed time.
    m_nPhase += m_nAngularSpeed;
    m_nHeight += m_nClimb;
    if (m_nHeight > m_nCeiling)
        m_nHeight = m_nRestartHeight;
    m_x = m_nCentreX + ((m_nRadius * FixedSin(m_nPhase)) >> 8);
    m_z = m_nCentreZ + ((m_nRadius * FixedCos(m_nPhase)) >> 8);
    m_y = m_nHeight;
    ResetOrientation();
    // Turned to fly along the circle: the tangent of a point at phase p
    // turning the way the speed's sign says lies a quarter turn on.
    Rotate(0, 0, m_nPhase + (m_nAngularSpeed >= 0 ? 8192 : -8192));
}

int CCirclingObject::DrawCustom(CWorld* world, CSimView*, CPaintSurface* surface, const VectorQ15& projected)
{
    if (!world)
        return 0;
    const CTreeBox& box = world->m_VisibilityBoxes[2];
    // Returning 0 leaves the model to be drawn. Outside this box the result is 1, which replaces
    // the model with at most a single pixel.
    if (box.x0 <= m_x && m_x <= box.x1 && box.z0 <= m_z && m_z <= box.z1)
        return 0;
    if (projected.z >= 0 && world->m_bThermalEasy && surface)
        surface->SetPixel(projected.x, projected.y, 9);
    return 1;
}

void CWorld::CreateCloudLayers()
{
    for (int i = 0; i < 4; ++i) {
        INT h = m_Weather.clouds[i].base > m_Weather.clouds[i].top ? m_Weather.clouds[i].base
                                                                    : m_Weather.clouds[i].top;
        // A layer with cover 0 or 1, or with base and top both 0, gets no clouds.
        if (h != 0 && m_Weather.cover[i] > 1)
            GenerateClouds(h, m_Weather.cover[i]);
    }
}

void CWorld::GenerateClouds(INT height, INT cover)
{
    // Cover 2 gives 30 clouds and cover 6 gives 6; from 7 up the loop doesn't run.
    const int count = (7 - cover) * 6;
    const INT activity = ReadWorldSetting(SETTING_GLID_TERM_ACT);
    for (int i = 0; i < count; ++i) {
        // Spreads clouds about 3000000 units either side of the origin. The product reaches some
        // 98 billion, hence the 64-bit arithmetic.
        const INT x = (INT)(((int64_t)plat::rand() - 16383) * 6000000 / 32767);
        const INT z = (INT)(((int64_t)plat::rand() - 16383) * 6000000 / 32767);
        // The constructor takes the height last, after x and z.
        CCloud* cloud = new CCloud(GetModel(u"Could"), x, z, height);
        cloud->Rotate(0, 0, plat::rand());
        cloud->m_nType = OBJECT_CLOUD;
        cloud->m_fScale = (float)(plat::rand() * 0.00001 + 0.2);
        m_Root.Insert(cloud);
        m_Clouds.Add(cloud);
        if ((float)plat::rand() > activity * 70.0 + 25000.0) {
            CThermal* t = new CThermal();
            t->m_x = cloud->m_x;
            t->m_z = cloud->m_z;
            t->m_nCeiling = cloud->m_y;
            t->SetRandomLift();
            t->m_pOwner = cloud;
            cloud->m_pAttached = t;
            m_Thermals.Add(t);
        }
    }
}

void CWorld::ClearObjects()
{
    m_Root.RemoveClouds();
    m_Clouds.RemoveAll();
    // The purge only tests whether m_pOwner is set and never follows it, so it can run after the
    // clouds have left the tree.
    PurgeCloudThermals(m_Thermals);
}

void CWorld::PurgeCloudThermals(CPointerArray& thermals)
{
    for (int i = 0; i < thermals.GetSize();) {
        CThermal* t = static_cast<CThermal*>(thermals[i]);
        if (t && t->m_pOwner) {
            // The circlers live in the tree: they go with their thermal.
            t->ClearCirclers(this);
            delete t;
            // Removal moves the next entry into slot i, so the index advances only past entries
            // that stay.
            thermals.RemoveAt(i);
        } else {
            ++i;
        }
    }
}

void CWorld::DeleteThermals()
{
    // Takes cloud and terrain thermals alike, without touching their circlers in the tree.
    for (int i = 0; i < m_Thermals.GetSize(); ++i)
        delete static_cast<CThermal*>(m_Thermals[i]);
    m_Thermals.RemoveAll();
}

void CWorld::WrapClouds(INT x, INT, INT z)
{
    bool moved = false;
    for (int i = 0; i < m_Clouds.GetSize(); ++i) {
        CCloud* c = static_cast<CCloud*>(m_Clouds[i]);
        bool thisMoved = false;
        // Keeps each cloud within 6000000 of the given point by moving it a whole 12000000 window:
        // with x at 0, a cloud at 7000000 goes to -5000000. The 64-bit difference can't overflow
        // for distant coordinates.
        while ((int64_t)c->m_x - x > 6000000) {
            c->m_x -= 12000000;
            thisMoved = true;
        }
        while ((int64_t)c->m_x - x < -6000000) {
            c->m_x += 12000000;
            thisMoved = true;
        }
        while ((int64_t)c->m_z - z > 6000000) {
            c->m_z -= 12000000;
            thisMoved = true;
        }
        while ((int64_t)c->m_z - z < -6000000) {
            c->m_z += 12000000;
            thisMoved = true;
        }
        if (thisMoved) {
            moved = true;
            // The thermal holds its own copy of the position, so it must be moved along with its
            // cloud.
            if (CThermal* t = static_cast<CThermal*>(c->m_pAttached)) {
                t->m_x = c->m_x;
                t->m_z = c->m_z;
                t->m_nCeiling = c->m_y;
            }
        }
        if (moved)
            Tick(0);
    }
}

void CWorld::CreateTerrainThermals(const CSceneryFile& scenery)
{
    // Runs before the setting is checked, so cloud thermals go even when no terrain thermals
    // follow.
    PurgeCloudThermals(m_Thermals);
    if (ReadWorldSetting(SETTING_GLID_TERM) == 0 || !m_pGroundGrid)
        return;
    const INT activity = ReadWorldSetting(SETTING_GLID_TERM_ACT);
    const ScnHeader& h = scenery.m_Header;
    INT entries = h.thermalCount;
    if (entries < 0)
        entries = 0;
    // The count comes from the scenery header, so it is limited to the size of the type table
    // before it is used as a bound.
    if (entries > SCN_MAX_THERMAL_TYPES)
        entries = SCN_MAX_THERMAL_TYPES;
    for (int i = 0; i < m_nRows; ++i) {
        for (int j = 0; j < m_nColumns; ++j) {
            const int t = m_pGroundGrid[(size_t)i * (size_t)m_nColumns + (size_t)j] & 63;
            // There is no break after a match: a type listed twice gets two draws and may put two
            // thermals on one cell.
            for (int k = 0; k < entries; ++k) {
                if (h.thermalTypes[k] != t)
                    continue;
                if ((float)plat::rand() < activity * h.thermalFactors[k] * 50.0) {
                    CThermal* th = new CThermal();
                    // Centres the grid on the origin: with 10 columns, column 5 gives 0.5 *
                    // 1048575, so x is 524287.
                    th->m_x = (INT)((j - m_nColumns / 2 + 0.5) * 1048575.0);
                    th->m_z = (INT)((i - m_nRows / 2 - 0.5) * 1048575.0);
                    th->m_nCeiling = 800000;
                    th->SetRandomLift();
                    m_Thermals.Add(th);
                }
            }
        }
    }
}
