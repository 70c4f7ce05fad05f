/*
 * Loads a text by its id and shows it in an ownerless message box.
 */
#include "shell/messages.h"

#include "core/wstring.h"
#include "platform/msgbox.h"

int ShowMessage(UINT id, UINT type, int)
{
    CWString text;
    text.LoadString(id);
    return MessageBoxW(nullptr, text, u"Aerivo", type);
}
