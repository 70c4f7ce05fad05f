// The model cache.
#include "render/model.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/fixed.h"
#include "core/splash.h"
#include "platform/platform.h"
#include "render/mesh.h"

// Keeps models shared by upper-case name, each loaded from disk on its first request and owned by
// the map until a purge or the final clean-up deletes it. The reference count steers the lifetime:
// above 0 a model is held, at 0 the next effective purge deletes it, and -1 exempts it from
// counting and purging. A file that is missing or refused ends the program, so callers get no
// error to handle. Start-up pins a few models and loads the digit image, both of which stay until
// everything is freed.
CModelMap g_ModelCache(10);
INT g_PurgeCounter = 0;
CModel* g_ShadowModel = nullptr;
CModel* g_SmokeModel = nullptr;
CModel* g_FieldModel = nullptr;
BYTE* g_NumbersTexture = nullptr;
INT g_NumbersWidth = 0;
INT g_NumbersHeight = 0;

namespace {

// The model's path, or an empty string when the name could reach outside
// the models folder.
CWString ModelPath(const CWString& name)
{
    const WCHAR* n = name.GetString();
    // Reading c[1] stays in bounds because c[0] is not the terminator. A single dot passes: "A.B"
    // is accepted, "A..B" refused.
    for (const WCHAR* c = n; *c; ++c)
        if (*c == u'\\' || *c == u'/' || *c == u':' || (c[0] == u'.' && c[1] == u'.'))
            return CWString();
    return g_ProgramFolder + u"models\\" + n + u".ob3";
}

[[noreturn]] void ModelNotFound(const WCHAR* path)
{
    CWString text;
    text.FormatId(129, path);
    MessageBoxW(nullptr, text, u"", MB_ICONHAND);
    std::exit(-1);
}

[[noreturn]] void FileMissing(const CWString& path)
{
    CWString text = path + u" missing";
    MessageBoxW(nullptr, text, u"Aerivo", MB_ICONHAND);
    std::exit(-1);
}

// Low byte first, sign-extended: FF FF gives -1. ok is only ever cleared, so one test after
// several reads covers them all.
INT ReadI16(CDataFile& file, bool& ok)
{
    BYTE b[2] = {0, 0};
    if (file.Read(b, 2) != 2)
        ok = false;
    return (INT)(SHORT)(b[0] | (b[1] << 8));
}

// Overwrites the count that GetModel has just raised; later releases leave -1 alone, so the
// pointer stays valid until FreeAllModels.
CModel* MakePermanent(const WCHAR* name)
{
    CModel* model = GetModel(name);
    model->m_nReferences = -1;
    return model;
}

}  // namespace

CModel::CModel(const CWString& name, INT radius, INT underscore)
    : m_pMesh(nullptr), m_FixedLight{0, 0, 0}, m_Name(name), m_nRadius(radius), m_nReferences(0),
      m_bUnderscore(underscore), m_bLit(1)
{
    if (m_Name == u"_MON") {
        m_FixedLight[0] = 32767;
        m_bLit = 0;
    } else if (m_Name == u"_MONDIAG") {
        VectorQ15 light;
        // Equal x and z parts aim the light halfway between those two axes.
        NormalizeVector(light, 8191, 0, 8191);
        m_FixedLight[0] = light.x;
        m_FixedLight[1] = light.y;
        m_FixedLight[2] = light.z;
        m_bLit = 0;
    }
    Load();
}

CModel::~CModel()
{
    FreeMesh();
}

void CModel::FreeMesh()
{
    delete m_pMesh;
    m_pMesh = nullptr;
}

void CModel::Load()
{
    CWString path = ModelPath(m_Name);
    if (path.IsEmpty())
        ModelNotFound(g_ProgramFolder + u"models\\" + m_Name.GetString() + u".ob3");
    CDataFile file;
    if (!file.Open(path, 0))
        ModelNotFound(path);
    CMesh* mesh = new CMesh;
    const bool ok = mesh->Read(&file);
    file.Close();
    if (!ok) {
        delete mesh;
        ModelNotFound(path);
    }
    // Scaled by 16 exactly once, whatever the shift was during the read;
    // drawing runs with a shift of 0.
    g_ModelShift = 4;
    mesh->ScaleUp();
    g_ModelShift = 0;
    // Replaces the radius given to the constructor, for which GetModel passes just 0.
    m_nRadius = mesh->m_nRadius;
    mesh->m_bUnderscore = (SHORT)m_bUnderscore;
    if (m_bUnderscore)
        mesh->m_nGroups = 0;
    // Drops the mesh of an earlier Load; on the first call the pointer is null and nothing
    // happens.
    FreeMesh();
    m_pMesh = mesh;
}

CModel* GetModel(const WCHAR* name)
{
    // Works on a copy because _wcsupr changes its argument in place; "bird" and "BIRD" then find
    // the same entry.
    std::u16string upper(name ? name : u"");
    _wcsupr(upper.data());
    const CWString key(upper.c_str());
    void* value = nullptr;
    CModel* model;
    if (g_ModelCache.Lookup(key, value)) {
        model = static_cast<CModel*>(value);
    } else {
        // The constructor loads the file and does not return on failure, so no entry without a
        // mesh reaches the map.
        model = new CModel(key, 0, key.GetString()[0] == u'_' ? 1 : 0);
        g_ModelCache[key] = model;
        SetSplashProgress(30 + g_ModelCache.GetCount());
    }
    // Counting up from -1 would give 0 and expose a permanent model to the purge.
    if (model->m_nReferences != -1)
        model->m_nReferences += 1;
    return model;
}

void ReleaseModel(CModel* model)
{
    // The test for above 0 matters: one release too many would otherwise turn 0 into -1 and make
    // the model permanent.
    if (model && model->m_nReferences > 0)
        model->m_nReferences -= 1;
}

int PurgeUnusedModels()
{
    g_PurgeCounter += 1;
    if (g_PurgeCounter < 10)
        return -1;
    g_PurgeCounter = 0;
    if (g_ModelCache.IsEmpty())
        return 0;
    // Keys are collected first so that the map does not change while the position walks through
    // it.
    std::vector<CWString> unheld;
    POSITION position = g_ModelCache.GetStartPosition();
    while (position) {
        CWString key;
        void* value = nullptr;
        g_ModelCache.GetNextAssoc(position, key, value);
        if (static_cast<CModel*>(value)->m_nReferences == 0)
            unheld.push_back(key);
    }
    for (const CWString& key : unheld) {
        void* value = nullptr;
        if (g_ModelCache.Lookup(key, value)) {
            g_ModelCache.RemoveKey(key);
            delete static_cast<CModel*>(value);
        }
    }
    return (int)unheld.size();
}

int LoadCommonModels()
{
    g_ShadowModel = MakePermanent(u"SOMBRA");
    g_SmokeModel = MakePermanent(u"HUMO");
    g_FieldModel = MakePermanent(u"_CAMPO");
    MakePermanent(u"bird");
    MakePermanent(u"planeador");

    CWString path = g_ProgramFolder + u"ground\\" + u"NUMBERS" + u".iab";
    CDataFile file;
    if (!file.Open(path, 0))
        FileMissing(path);
    // The sizes come from the file: an image that does not hold what they
    // promise is as unusable as a missing one. They are compared with the
    // bytes the file still holds before anything is allocated, so the block
    // is never larger than the file.
    bool ok = true;
    INT w = ReadI16(file, ok);
    INT h = ReadI16(file, ok);
    const DWORD length = file.m_pStream->GetLength();
    const DWORD position = file.m_pStream->GetPosition();
    // An unknown length, or a position at or past the end, counts as 0 bytes held; the unsigned
    // subtraction therefore cannot wrap.
    const size_t held = length != INVALID_FILE_SIZE && length > position ? (size_t)(length - position) : 0;
    BYTE* pixels = nullptr;
    // Both sides are at most 32767, so the product fits. A 40 x 8 image needs at least 320 bytes
    // left in the file.
    if (ok && w > 0 && h > 0 && (size_t)w * (size_t)h <= held) {
        size_t n = (size_t)w * (size_t)h;
        pixels = (BYTE*)malloc(n);
        if (!pixels || file.Read(pixels, (DWORD)n) != n)
            ok = false;
    } else {
        ok = false;
    }
    file.Close();
    if (!ok) {
        free(pixels);
        FileMissing(path);
    }
    // The previous image goes only once the new one is complete, so a repeated call leaks nothing.
    free(g_NumbersTexture);
    g_NumbersTexture = pixels;
    g_NumbersWidth = w;
    g_NumbersHeight = h;
    return g_ModelCache.GetCount();
}

// Ignores the reference counts: pointers still held elsewhere dangle afterwards, so holders must
// be finished with their models first.
void FreeAllModels()
{
    POSITION position = g_ModelCache.GetStartPosition();
    while (position) {
        CWString key;
        void* value = nullptr;
        g_ModelCache.GetNextAssoc(position, key, value);
        delete static_cast<CModel*>(value);
    }
    g_ModelCache.RemoveAll();
    g_ShadowModel = nullptr;
    g_SmokeModel = nullptr;
    g_FieldModel = nullptr;
    free(g_NumbersTexture);
    g_NumbersTexture = nullptr;
    g_NumbersWidth = 0;
    g_NumbersHeight = 0;
}
