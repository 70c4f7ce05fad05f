// CKeyMap: the built-in key bindings, the command list and the key names.
#include "shell/keymap.h"

// Builds a table that turns virtual keys into action codes, along with owned lists of commands and
// key names. The constructor fills the table with each key's own number, then overwrites eleven
// device keys, so a key without a translation acts as itself. Names are added from the specific to
// the general, and numbered names fill the gaps last. Translate reads only the table; the lists do
// not affect it.
CKeyMap* g_pKeyMap = nullptr;

namespace {

// Both tables below use this pair: an action code for commands, a virtual key for named keys.
struct CommandDefault {
    UINT id;
    SHORT code;
};

// The commands in list order: string id of the name, action code.
constexpr CommandDefault kCommands[CKeyMap::kCommandCount] = {
    {2000, 38},  {2001, 40},  {2002, 39}, {2003, 37}, {160, 77},  {1070, 66}, {147, 90},
    {148, 67},   {563, 69},   {2008, 70}, {2009, 86}, {2010, 71}, {137, 76},  {138, 79},
    {2011, 83},  {166, 82},   {2004, 109}, {2005, 107}, {2006, 36}, {2007, 35}, {149, 88},
    {153, 81},   {154, 65},   {262, 72},  {263, 74},  {269, 87},  {706, 84},  {564, 78},
    {565, 89},   {566, 49},   {567, 50},  {164, 32},  {3041, 73}, {3042, 75}, {3043, 85},
};

// The named keys in list order: string id, virtual key.
constexpr CommandDefault kNamedKeys[] = {
    {2012, 9},   {2013, 8},   {2014, 13},  {2015, 107}, {2016, 109}, {2017, 36},  {2018, 35},
    {2019, 34},  {2020, 33},  {2021, 106}, {2022, 112}, {2023, 113}, {2024, 114}, {2025, 115},
    {2026, 116}, {2027, 117}, {2028, 118}, {2029, 119}, {2030, 120}, {2031, 121}, {2032, 122},
    {2033, 123}, {2034, 46},  {2035, 45},  {2036, 27},  {2037, 111}, {2000, 38},  {2001, 40},
    {2003, 37},  {2002, 39},  {2038, 193}, {2039, 194}, {2040, 195}, {2041, 196}, {2042, 197},
};

// Every code below this gets a name.
constexpr int kNamedCodeCount = 256;

} // namespace

void CKeyCommand::SetFromId(UINT id, SHORT code)
{
    m_Name.LoadString(id);
    m_nCode = code;
}

CKeyMap::CKeyMap()
{
    g_pKeyMap = this;
    // Identity first: key 65 gives 65 until something overwrites its entry.
    for (int i = 0; i < kTableSize; ++i)
        m_Table[i] = static_cast<SHORT>(i);
    SetDefaultTranslations();
    for (const CommandDefault& command : kCommands)
        AddCommand(command.id, command.code);
    // The virtual keys of the digits and capital letters equal their character codes, so one value
    // serves as both name and code.
    for (WCHAR digit = u'0'; digit <= u'9'; ++digit)
        AddKeyNameChar(digit, static_cast<SHORT>(digit));
    for (WCHAR letter = u'A'; letter <= u'Z'; ++letter)
        AddKeyNameChar(letter, static_cast<SHORT>(letter));
    for (const CommandDefault& key : kNamedKeys)
        AddKeyNameId(key.id, key.code);
    // This must follow the real names, because a code gets a numbered name only when the search
    // finds none. Code 1, for example, becomes "~Kc 1". Codes 256 to 319 can be translated but
    // have no name.
    for (int code = 0; code < kNamedCodeCount; ++code) {
        if (!FindKeyName(static_cast<SHORT>(code))) {
            CWString name;
            name.Format(u"~Kc %d", code);
            AddKeyName(name, static_cast<SHORT>(code));
        }
    }
    SetDefaultTranslations();
}

CKeyMap::~CKeyMap()
{
    // The arrays hold untyped pointers, so each is cast back to its type for delete to run the
    // destructor that frees the name.
    for (int i = 0; i < m_Commands.GetSize(); ++i)
        delete static_cast<CKeyCommand*>(m_Commands[i]);
    for (int i = 0; i < m_KeyNames.GetSize(); ++i)
        delete static_cast<CKeyName*>(m_KeyNames[i]);
    m_Commands.RemoveAll();
    m_KeyNames.RemoveAll();
    // With two maps alive, freeing the older one leaves the global on the newer.
    if (g_pKeyMap == this)
        g_pKeyMap = nullptr;
}

// Overwrites single entries, so the identity fill has to come before it. Key 210 is index 2 of the
// first list and gives 36; key 196 is index 3 of the second and gives 107. Key 197 keeps its own
// number.
void CKeyMap::SetDefaultTranslations()
{
    static constexpr SHORT kFrom208[] = {66, 83, 36, 35, 70, 86, 71};
    static constexpr SHORT kFrom193[] = {90, 67, 109, 107};
    for (int i = 0; i < 7; ++i)
        m_Table[208 + i] = kFrom208[i];
    for (int i = 0; i < 4; ++i)
        m_Table[193 + i] = kFrom193[i];
}

// The map owns the new record until its destructor deletes it.
void CKeyMap::AddCommand(UINT id, SHORT code)
{
    CKeyCommand* command = new CKeyCommand;
    command->SetFromId(id, code);
    m_Commands.Add(command);
}

void CKeyMap::AddKeyName(const WCHAR* name, SHORT code)
{
    CKeyName* key = new CKeyName;
    key->m_Name = name;
    key->m_nCode = code;
    m_KeyNames.Add(key);
}

void CKeyMap::AddKeyNameId(UINT id, SHORT code)
{
    CWString name;
    name.LoadString(id);
    AddKeyName(name, code);
}

void CKeyMap::AddKeyNameChar(WCHAR character, SHORT code)
{
    const WCHAR name[2] = {character, 0};
    AddKeyName(name, code);
}

// A linear search in order of adding, so an earlier name hides a later one with the same code.
CKeyName* CKeyMap::FindKeyName(SHORT code) const
{
    for (int i = 0; i < m_KeyNames.GetSize(); ++i) {
        CKeyName* key = static_cast<CKeyName*>(m_KeyNames[i]);
        if (key->m_nCode == code)
            return key;
    }
    return nullptr;
}

// The range check guards the table read: 319 is the last valid key, and 320 or a negative number
// gives -1.
int CKeyMap::Translate(int key) const
{
    if (key < 0 || key >= kTableSize)
        return -1;
    return m_Table[key];
}
