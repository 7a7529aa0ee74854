#include <windows.h>

#include <bitset>

#include "system/processor_count.h"

namespace quirtle {

size_t UsableProcessorCount() {
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0)
        return 1;
    return std::bitset<sizeof(DWORD_PTR) * 8>(process).count();
}

}  // namespace quirtle
