/*
 * Hands each thread its own libdeflate compressor per level, allocated on demand and owned by a
 * thread-local holder, so callers must not free it.
 */
#include "png/kept_compressor.h"

#include <libdeflate.h>

#include <array>

namespace quirtle {

libdeflate_compressor* KeptCompressor(int level) {
    struct Kept {
        std::array<libdeflate_compressor*, 13> byLevel{};
        ~Kept() {
            for (libdeflate_compressor* compressor : byLevel) {
                if (compressor != nullptr) {
                    libdeflate_free_compressor(compressor);
                }
            }
        }
    };
    thread_local Kept kept;
    if (level < 0 || level >= static_cast<int>(kept.byLevel.size())) {
        return nullptr;
    }
    // A reference to the slot, so the allocation below is kept; after a failed one it stays null
    // and the next call tries again.
    libdeflate_compressor*& compressor = kept.byLevel[static_cast<size_t>(level)];
    if (compressor == nullptr) {
        compressor = libdeflate_alloc_compressor(level);
    }
    return compressor;
}

}  // namespace quirtle
