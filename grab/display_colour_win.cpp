/*
 * Lists the monitors composed in HDR from the system's active display paths. For each path
 * HdrDisplaysNow asks the colour state first, then the GDI name, then the SDR white level, all
 * through Ask. A failed colour or name query drops the path, while a failed white level query
 * keeps the monitor with the default level.
 */
#include "grab/display_colour_win.h"

#include <cstring>

namespace quirtle {

namespace {

// The active paths; empty when the configuration cannot be read. The layout may change between
// asking the sizes and reading: then ask again.
std::vector<DISPLAYCONFIG_PATH_INFO> ActivePaths() {
    // Only a buffer that has become too small is worth another try; four tries bound the loop when
    // the layout keeps changing.
    for (int attempt = 0; attempt < 4; ++attempt) {
        UINT32 pathCount = 0, modeCount = 0;
        if (GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &pathCount, &modeCount) !=
            ERROR_SUCCESS)
            return {};
        std::vector<DISPLAYCONFIG_PATH_INFO> paths(pathCount);
        std::vector<DISPLAYCONFIG_MODE_INFO> modes(modeCount);
        const LONG result = QueryDisplayConfig(QDC_ONLY_ACTIVE_PATHS, &pathCount, paths.data(),
                                               &modeCount, modes.data(), nullptr);
        if (result == ERROR_SUCCESS) {
            // The query writes back how many paths it filled, which may be fewer than the buffer
            // holds. The rest would be zeroed entries.
            paths.resize(pathCount);
            return paths;
        }
        if (result != ERROR_INSUFFICIENT_BUFFER)
            return {};
    }
    return {};
}

// Packet is a DISPLAYCONFIG structure that starts with the header. The id must belong to the side
// of the path the type asks about: target for colour and white level, source for the name.
template <typename Packet>
bool Ask(Packet& packet, DISPLAYCONFIG_DEVICE_INFO_TYPE type, LUID adapter, UINT32 id) {
    packet.header.type = type;
    packet.header.size = sizeof packet;
    packet.header.adapterId = adapter;
    packet.header.id = id;
    return DisplayConfigGetDeviceInfo(&packet.header) == ERROR_SUCCESS;
}

}  // namespace

bool ShowsHdr(const DISPLAYCONFIG_GET_ADVANCED_COLOR_INFO& info) {
    return info.advancedColorEnabled && !info.wideColorEnforced;
}

std::vector<HdrDisplay> HdrDisplaysNow() {
    std::vector<HdrDisplay> displays;
    // Mirrored monitors share one source, so the same GDI name can appear more than once in the
    // result.
    for (const DISPLAYCONFIG_PATH_INFO& path : ActivePaths()) {
        DISPLAYCONFIG_GET_ADVANCED_COLOR_INFO colour = {};
        if (!Ask(colour, DISPLAYCONFIG_DEVICE_INFO_GET_ADVANCED_COLOR_INFO,
                 path.targetInfo.adapterId, path.targetInfo.id) ||
            !ShowsHdr(colour))
            continue;
        DISPLAYCONFIG_SOURCE_DEVICE_NAME source = {};
        if (!Ask(source, DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME, path.sourceInfo.adapterId,
                 path.sourceInfo.id))
            continue;
        HdrDisplay display;
        display.gdiName = source.viewGdiDeviceName;
        DISPLAYCONFIG_SDR_WHITE_LEVEL white = {};
        // A level of 2500, for example, means SDR white at 200 nits (2500 / 1000 * 80).
        if (Ask(white, DISPLAYCONFIG_DEVICE_INFO_GET_SDR_WHITE_LEVEL, path.targetInfo.adapterId,
                path.targetInfo.id))
            display.sdrWhiteLevel = white.SDRWhiteLevel;
        displays.push_back(std::move(display));
    }
    return displays;
}

}  // namespace quirtle
