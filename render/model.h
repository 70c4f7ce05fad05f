// The model cache: models are shared by name. GetModel returns the one
// CModel of a name, loading its ".ob3" file from "models\" on first use;
// holders give it back with ReleaseModel, and PurgeUnusedModels deletes the
// models nobody holds (on every tenth call). A model whose references are -1
// is permanent.
#pragma once

#include "core/map.h"
#include "core/wstring.h"
#include "platform/types.h"

class CMesh;

class CModel {
public:
    // Stores the name (upper case), radius and underscore flag, then loads
    // the model. "_MON" and "_MONDIAG" are lit from a fixed direction.
    CModel(const CWString& name, INT radius, INT underscore);
    ~CModel();

    // Reads "models\" + name + ".ob3" and scales it into drawing units. A
    // model that is missing or refused ends the program (exit code -1) after
    // the message "File %s not found".
    void Load();
    INT GetRadius() const { return m_nRadius; }
    void FreeMesh();

    CMesh* m_pMesh;
    INT m_FixedLight[3];
    CWString m_Name;
    INT m_nRadius;
    INT m_nReferences;  // -1: permanent
    INT m_bUnderscore;
    INT m_bLit;

private:
    CModel(const CModel&) = delete;
    CModel& operator=(const CModel&) = delete;
};

// Upper-case model name to CModel.
extern CModelMap g_ModelCache;
extern INT g_PurgeCounter;
extern CModel* g_ShadowModel;  // "SOMBRA"
extern CModel* g_SmokeModel;   // "HUMO"
extern CModel* g_FieldModel;   // "_CAMPO"
// The runway-digit image "ground\NUMBERS.iab": its palette codes, row after
// row, and its two sizes (first: columns, second: rows).
extern BYTE* g_NumbersTexture;
extern INT g_NumbersWidth;
extern INT g_NumbersHeight;

// The model of a name (never null), counting one more reference unless it
// is permanent. A name that would leave the models folder ("..", a
// separator) is refused as a missing model is.
CModel* GetModel(const WCHAR* name);
void ReleaseModel(CModel* model);
// -1 on the first nine calls after a purge; on the tenth the number of
// unheld models deleted.
int PurgeUnusedModels();
// The permanent models and the runway digits; returns the models cached.
int LoadCommonModels();
// Deletes every model and the runway digits.
void FreeAllModels();
