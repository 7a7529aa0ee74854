#pragma once
// One libdeflate compressor per level and thread, made at its first use and kept until the thread
// ends: a new one each time costs fresh memory for its tables, which the system hands out page by
// page on every capture.
struct libdeflate_compressor;

namespace quirtle {

// The calling thread's compressor for the libdeflate level (0 to 12); null when there is no
// memory for it.
libdeflate_compressor* KeptCompressor(int level);

}  // namespace quirtle
