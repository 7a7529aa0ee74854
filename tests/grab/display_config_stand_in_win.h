#pragma once
// The display configuration as a test sets it: GetDisplayConfigBufferSizes, QueryDisplayConfig
// and DisplayConfigGetDeviceInfo answered from a table of paths while this lives, by import
// hooks, checking each request as the system does (Wine answers the colour query with an error).
#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "tests/system/import_hook_win.h"

namespace quirtle::fixture {

struct AdvancedColour {
    bool supported = false;
    bool enabled = false;
    bool wideColourEnforced = false;
};

struct StandInPath {
    LUID adapter{};
    UINT32 sourceId = 0;
    UINT32 targetId = 0;
    const wchar_t* gdiName = nullptr;      // none: the source name query fails
    std::optional<AdvancedColour> colour;  // none: the colour query fails
    std::optional<UINT32> sdrWhiteLevel;   // none: the white level query fails
};

class DisplayConfigStandIn {
  public:
    explicit DisplayConfigStandIn(std::vector<StandInPath> paths);
    ~DisplayConfigStandIn();
    DisplayConfigStandIn(const DisplayConfigStandIn&) = delete;
    DisplayConfigStandIn& operator=(const DisplayConfigStandIn&) = delete;

    bool Watching() const;
    // The first `times` size answers count one path fewer than there are, as when a monitor is
    // switched on between asking the sizes and reading.
    void GrowsBetweenSizeAndRead(int times) { staleSizes_ = times; }
    // Every call of GetDisplayConfigBufferSizes fails, as when the configuration cannot be read.
    void SizesUnknown() { sizesUnknown_ = true; }
    // Every call of QueryDisplayConfig fails with an error other than a buffer too small.
    void ReadFails() { readFails_ = true; }
    int Reads() const { return reads_; }

  private:
    static LONG WINAPI BufferSizes(UINT32 flags, UINT32* paths, UINT32* modes);
    static LONG WINAPI Query(UINT32 flags, UINT32* pathCount, DISPLAYCONFIG_PATH_INFO* paths,
                             UINT32* modeCount, DISPLAYCONFIG_MODE_INFO* modes,
                             DISPLAYCONFIG_TOPOLOGY_ID* topology);
    static LONG WINAPI DeviceInfo(DISPLAYCONFIG_DEVICE_INFO_HEADER* request);
    const StandInPath* Target(const DISPLAYCONFIG_DEVICE_INFO_HEADER& request) const;
    const StandInPath* Source(const DISPLAYCONFIG_DEVICE_INFO_HEADER& request) const;

    static inline DisplayConfigStandIn* current_ = nullptr;
    std::vector<StandInPath> paths_;
    int staleSizes_ = 0;
    bool sizesUnknown_ = false;
    bool readFails_ = false;
    int reads_ = 0;
    ImportHook sizes_;
    ImportHook query_;
    ImportHook deviceInfo_;
};

}  // namespace quirtle::fixture
