// LoadBitmapW: bitmaps compiled into the program as resources of type
// RT_BITMAP, stored as a bitmap file without its 14-byte file header.
#include "platform/gdi_internal.h"
#include "platform/resources.h"

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    HRSRC res = FindResourceW(instance, name, RT_BITMAP);
    if (!res) return nullptr;
    HGLOBAL data = LoadResource(instance, res);
    const void* bytes = data ? LockResource(data) : nullptr;
    if (!bytes) return nullptr;
    return plat::CreateBitmapFromPackedDib(bytes, SizeofResource(instance, res));
}
