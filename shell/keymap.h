// Key maps: the simulation never looks at physical keys. Each virtual key is
// translated by the active map into an action code, the virtual-key code of
// the desktop key whose action it performs (Gear is 71, the letter G).
//
// A map also carries the list of the commands with their names and default
// keys, and a list of key names, for presenting and reassigning keys.
#pragma once

#include "core/array.h"
#include "core/wstring.h"
#include "platform/types.h"

// One command: its name from the string table and its action code, which is
// also its default key.
class CKeyCommand {
public:
    void SetFromId(UINT id, SHORT code);
    CWString m_Name;
    SHORT m_nCode = 0;
};

// The name of a virtual key.
class CKeyName {
public:
    CWString m_Name;
    SHORT m_nCode = 0;
};

class CKeyMap;
// The map constructed last; null once it is freed.
extern CKeyMap* g_pKeyMap;

class CKeyMap {
public:
    static constexpr int kTableSize = 320;
    static constexpr int kCommandCount = 35;

    // Builds the identity map with the default translations, the command
    // list and the key names; stores itself in g_pKeyMap.
    CKeyMap();
    // Deletes the map's commands and key names with it.
    ~CKeyMap();
    CKeyMap(const CKeyMap&) = delete;
    CKeyMap& operator=(const CKeyMap&) = delete;

    // Keys 208-214 and 193-196 of the device to their desktop actions.
    void SetDefaultTranslations();
    void AddCommand(UINT id, SHORT code);
    void AddKeyName(const WCHAR* name, SHORT code);
    void AddKeyNameId(UINT id, SHORT code);
    void AddKeyNameChar(WCHAR character, SHORT code);
    // The first key name with that code, or null.
    CKeyName* FindKeyName(SHORT code) const;

    // The action code of a virtual key 0..319; -1 for any other key.
    int Translate(int key) const;

    int GetCommandCount() const { return m_Commands.GetSize(); }
    CKeyCommand* GetCommand(int index) const { return static_cast<CKeyCommand*>(m_Commands[index]); }

    CPointerArray m_Commands;
    CPointerArray m_KeyNames;
    SHORT m_Table[kTableSize];
};
