/*
 * Answers the three display configuration calls of Windows from a table of paths, so that a test
 * decides which monitors exist and what each reports. The hooks take plain function pointers with
 * no object, so the static functions reach the table through current_, which the constructor sets
 * and the destructor clears. A reader asks for the sizes, then reads paths and modes, then sends
 * the ids it got back in device queries, which are looked up in the same table. The error switches
 * and the counters live in the object, so each new one starts afresh.
 */
#include "tests/grab/display_config_stand_in_win.h"

#include <cwchar>
#include <utility>

namespace quirtle::fixture {

namespace {

// A LUID is a plain struct without a comparison of its own, so both halves are compared.
bool SameAdapter(const LUID& a, const LUID& b) {
    return a.LowPart == b.LowPart && a.HighPart == b.HighPart;
}

}  // namespace

// One object at a time: a second would take over current_, and its end would leave the first
// without one.
DisplayConfigStandIn::DisplayConfigStandIn(std::vector<StandInPath> paths)
    : paths_(std::move(paths)),
      sizes_("user32.dll", "GetDisplayConfigBufferSizes", reinterpret_cast<void*>(&BufferSizes)),
      query_("user32.dll", "QueryDisplayConfig", reinterpret_cast<void*>(&Query)),
      deviceInfo_("user32.dll", "DisplayConfigGetDeviceInfo",
                  reinterpret_cast<void*>(&DeviceInfo)) {
    current_ = this;
}

DisplayConfigStandIn::~DisplayConfigStandIn() {
    current_ = nullptr;
}

bool DisplayConfigStandIn::Watching() const {
    return sizes_.Watching() && query_.Watching() && deviceInfo_.Watching();
}

LONG WINAPI DisplayConfigStandIn::BufferSizes(UINT32 flags, UINT32* paths, UINT32* modes) {
    DisplayConfigStandIn& self = *current_;
    if (!paths || !modes || flags == 0)
        return ERROR_INVALID_PARAMETER;
    if (self.sizesUnknown_)
        return ERROR_NOT_SUPPORTED;
    UINT32 count = UINT32(self.paths_.size());
    // With two paths and staleSizes_ at 1, the first answer is 1 path and 2 modes, which Query
    // refuses as too small; the next is 2 and 4, which fits. An empty table has nothing to leave
    // out and uses up no stale answer.
    if (self.staleSizes_ > 0 && count > 0) {
        --self.staleSizes_;
        --count;
    }
    *paths = count;
    *modes = 2 * count;  // a source and a target mode a path
    return ERROR_SUCCESS;
}

LONG WINAPI DisplayConfigStandIn::Query(UINT32 flags, UINT32* pathCount,
                                        DISPLAYCONFIG_PATH_INFO* paths, UINT32* modeCount,
                                        DISPLAYCONFIG_MODE_INFO* modes,
                                        DISPLAYCONFIG_TOPOLOGY_ID* topology) {
    DisplayConfigStandIn& self = *current_;
    // Counted ahead of the checks, so that refused and failed reads show in Reads() too.
    ++self.reads_;
    // The active paths alone take no topology; buffers must be there for what is asked.
    if (flags != QDC_ONLY_ACTIVE_PATHS || topology || !pathCount || !modeCount ||
        (*pathCount > 0 && !paths) || (*modeCount > 0 && !modes))
        return ERROR_INVALID_PARAMETER;
    if (self.readFails_)
        return ERROR_ACCESS_DENIED;  // as for a process on another desktop
    const UINT32 needed = UINT32(self.paths_.size());
    // The counts are left as they came on this error, so the caller has to ask for the sizes
    // again. Larger buffers are accepted, and the counts are cut to what was filled in.
    if (*pathCount < needed || *modeCount < 2 * needed)
        return ERROR_INSUFFICIENT_BUFFER;
    for (UINT32 i = 0; i < needed; ++i) {
        const StandInPath& path = self.paths_[i];
        paths[i] = {};
        paths[i].sourceInfo.adapterId = path.adapter;
        paths[i].sourceInfo.id = path.sourceId;
        // Modes lie in pairs, source then target: path 1 points to modes 2 and 3.
        paths[i].sourceInfo.modeInfoIdx = 2 * i;
        paths[i].targetInfo.adapterId = path.adapter;
        paths[i].targetInfo.id = path.targetId;
        paths[i].targetInfo.modeInfoIdx = 2 * i + 1;
        paths[i].targetInfo.targetAvailable = TRUE;
        paths[i].flags = DISPLAYCONFIG_PATH_ACTIVE;
        modes[2 * i] = {};
        modes[2 * i].infoType = DISPLAYCONFIG_MODE_INFO_TYPE_SOURCE;
        modes[2 * i].id = path.sourceId;
        modes[2 * i].adapterId = path.adapter;
        modes[2 * i + 1] = {};
        modes[2 * i + 1].infoType = DISPLAYCONFIG_MODE_INFO_TYPE_TARGET;
        modes[2 * i + 1].id = path.targetId;
        modes[2 * i + 1].adapterId = path.adapter;
    }
    *pathCount = needed;
    *modeCount = 2 * needed;
    return ERROR_SUCCESS;
}

// Colour and white level belong to the monitor, so they are found by target id; the first match in
// the table counts.
const StandInPath* DisplayConfigStandIn::Target(
    const DISPLAYCONFIG_DEVICE_INFO_HEADER& request) const {
    for (const StandInPath& path : paths_) {
        if (SameAdapter(path.adapter, request.adapterId) && path.targetId == request.id)
            return &path;
    }
    return nullptr;
}

// The GDI name belongs to the source, so a request carrying the target id finds no path unless the
// two ids happen to be equal.
const StandInPath* DisplayConfigStandIn::Source(
    const DISPLAYCONFIG_DEVICE_INFO_HEADER& request) const {
    for (const StandInPath& path : paths_) {
        if (SameAdapter(path.adapter, request.adapterId) && path.sourceId == request.id)
            return &path;
    }
    return nullptr;
}

// The header is the first member of every request structure, and its size field is compared with
// the full structure before the cast, so nothing is written past a shorter request.
LONG WINAPI DisplayConfigStandIn::DeviceInfo(DISPLAYCONFIG_DEVICE_INFO_HEADER* request) {
    const DisplayConfigStandIn& self = *current_;
    if (!request)
        return ERROR_INVALID_PARAMETER;
    switch (request->type) {
        case DISPLAYCONFIG_DEVICE_INFO_GET_ADVANCED_COLOR_INFO: {
            const StandInPath* path = self.Target(*request);
            if (request->size != sizeof(DISPLAYCONFIG_GET_ADVANCED_COLOR_INFO) || !path ||
                !path->colour)
                return ERROR_INVALID_PARAMETER;
            auto& answer = *reinterpret_cast<DISPLAYCONFIG_GET_ADVANCED_COLOR_INFO*>(request);
            // Clears the whole bit field, so that flags not set below read as zero whatever the
            // caller left there.
            answer.value = 0;
            answer.advancedColorSupported = path->colour->supported;
            answer.advancedColorEnabled = path->colour->enabled;
            answer.wideColorEnforced = path->colour->wideColourEnforced;
            answer.colorEncoding = DISPLAYCONFIG_COLOR_ENCODING_RGB;
            answer.bitsPerColorChannel = path->colour->enabled ? 10 : 8;
            return ERROR_SUCCESS;
        }
        case DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME: {
            const StandInPath* path = self.Source(*request);
            if (request->size != sizeof(DISPLAYCONFIG_SOURCE_DEVICE_NAME) || !path ||
                !path->gdiName)
                return ERROR_INVALID_PARAMETER;
            auto& answer = *reinterpret_cast<DISPLAYCONFIG_SOURCE_DEVICE_NAME*>(request);
            // wcsncpy adds no terminator when the name fills the count, so the last element is set
            // by hand; a longer name is cut to CCHDEVICENAME - 1 characters.
            wcsncpy(answer.viewGdiDeviceName, path->gdiName, CCHDEVICENAME - 1);
            answer.viewGdiDeviceName[CCHDEVICENAME - 1] = L'\0';
            return ERROR_SUCCESS;
        }
        case DISPLAYCONFIG_DEVICE_INFO_GET_SDR_WHITE_LEVEL: {
            const StandInPath* path = self.Target(*request);
            if (request->size != sizeof(DISPLAYCONFIG_SDR_WHITE_LEVEL) || !path ||
                !path->sdrWhiteLevel)
                return ERROR_INVALID_PARAMETER;
            reinterpret_cast<DISPLAYCONFIG_SDR_WHITE_LEVEL*>(request)->SDRWhiteLevel =
                *path->sdrWhiteLevel;
            return ERROR_SUCCESS;
        }
        default:
            return ERROR_NOT_SUPPORTED;
    }
}

}  // namespace quirtle::fixture
