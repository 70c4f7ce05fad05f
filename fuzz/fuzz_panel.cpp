// Reads any bytes as a panel description with its records and as a panel
// bitmap; when both are taken, builds the panel's instruments over the
// bitmap and draws each of them at a flight state taken from the input:
// every read and write must stay inside the bitmap, the background, the
// masks and the span buffer.
//
// Input: one byte of mode (0 description, 1 bitmap, 2 both), then for 2 the
// flight state (four doubles: heading, bank, pitch, height), two bytes of
// the description's length, the description (504 bytes, then its records),
// four bytes of bitmap scale and the bitmap file; for 0 and 1 the rest is
// the one input.
#include <cstdint>
#include <cstring>
#include <string>

#include "cockpit/instrument_panel.h"
#include "cockpit/instruments.h"
#include "cockpit/panel_loader.h"
#include "cockpit/panel_window.h"
#include "core/fixed.h"
#include "flight/air_file.h"
#include "flight/flight_model.h"
#include "platform/resources.h"
#include "ui/window.h"
#include "world/object3d.h"

namespace {

class FuzzOwner : public CObject3D {
public:
    int Crash(double) override { return 0; }
};

CPanelDescriptionImage ImageOf(const uint8_t* data, size_t size)
{
    CPanelDescriptionImage image{};
    std::memset(image.record, 0, sizeof image.record);
    std::memcpy(image.record, data, size < sizeof image.record ? size : sizeof image.record);
    size_t at = size < sizeof image.record ? size : sizeof image.record;
    auto take = [&](int countOffset, size_t recordSize, std::vector<BYTE>& out) {
        uint32_t n;
        std::memcpy(&n, image.record + countOffset, 4);
        const size_t want = static_cast<size_t>(n % 64) * recordSize;
        const size_t have = size - at < want ? size - at : want;
        out.assign(data + at, data + at + have);
        at += have;
    };
    take(84, CPanelDescriptionImage::NeedleSize, image.needles);
    take(88, CPanelDescriptionImage::CardSize, image.cards);
    take(92, CPanelDescriptionImage::ControlSize, image.controls);
    return image;
}

void DrawAll(const CPanelDescription& description, const CPanelBitmap& bitmap, const uint8_t* state)
{
    CPanelWindow window;
    FuzzOwner owner;
    CFlightModel model(&owner);
    window.m_pFlightModel = &model;
    CInstrumentPanel& panel = window.m_Surface;
    panel.m_pOwner = &window;
    if (!panel.TakeBitmap(bitmap))
        return;
    panel.BuildInstruments(description);
    CWindowDc dc{panel.m_hMemDc, nullptr};
    double values[4];
    std::memcpy(values, state, sizeof values);
    for (int pass = 0; pass < 2; ++pass) {
        model.m_Body.m_Heading = values[0] * (pass + 1);
        model.m_Body.m_Bank = values[1] * (pass + 1);
        model.m_Body.m_Pitch = values[2];
        model.m_Body.m_Position.y = values[3];
        model.m_Speed = values[0] * 50.0;
        panel.RestoreBackgrounds();
        for (int i = 0; i < panel.GetInstrumentCount(); ++i)
            panel.GetInstrument(i)->Draw(&panel, &dc);
    }
    panel.ClearInstruments();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        BuildFixedPointTables();
        plat::SetResourceBundle(&g_ProgramResources);
        return true;
    }();
    (void)ready;
    if (size < 1 || size > (1u << 20))
        return 0;
    const int mode = data[0] % 3;
    ++data;
    --size;
    std::string reason;
    if (mode == 0) {
        CPanelDescription description;
        ParsePanelDescription(ImageOf(data, size), description, reason);
        return 0;
    }
    if (mode == 1) {
        CPanelBitmap bitmap;
        ParsePanelBitmap(data, size, 1.0f, bitmap, reason);
        return 0;
    }
    if (size < 2 + 32 + 4)
        return 0;
    const uint8_t* state = data;
    data += 32;
    size -= 32;
    const size_t length = static_cast<size_t>(data[0] | data[1] << 8);
    data += 2;
    size -= 2;
    if (length > size)
        return 0;
    CPanelDescription description;
    if (!ParsePanelDescription(ImageOf(data, length), description, reason))
        return 0;
    data += length;
    size -= length;
    if (size < 4)
        return 0;
    float scale;
    std::memcpy(&scale, data, sizeof scale);
    CPanelBitmap bitmap;
    if (!ParsePanelBitmap(data + 4, size - 4, scale, bitmap, reason))
        return 0;
    DrawAll(description, bitmap, state);
    return 0;
}
