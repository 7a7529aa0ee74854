#pragma once
// How many processors this process may run on: those of its affinity mask, not the machine's
// count, so work shared among threads is not cut for processors the process cannot use.
#include <cstddef>

namespace quirtle {

// At least 1.
size_t UsableProcessorCount();

}  // namespace quirtle
