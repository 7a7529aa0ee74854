#pragma once
// One raw deflate stream made of pieces compressed side by side: the input is cut into pieces of
// a fixed size, each compressed on its own (without the history of the piece before it) by the
// threads the process may use, and the pieces are joined in order. Where the input is cut depends
// only on its size, so the stream is the same on every machine; an input of less than two
// pieces is compressed in one call, exactly as a single compressor would.
#include <cstddef>
#include <cstdint>

struct libdeflate_compressor;

namespace quirtle {

// Bytes of input per piece, at least: large enough that starting over without history costs
// nothing measurable in size, small enough that two threads share a 1280x800 frame evenly.
inline constexpr size_t kDeflatePieceBytes = size_t{512} * 1024;
// Pieces of one stream, at most: larger inputs get larger pieces. Each new start costs a little
// (on a smooth gradient's rows some 0.03% of the stream), which 47 pieces of a 4K frame add up to
// 2.5% and 190 of an 8K one to 6%; 16 are still twice the threads that work on them.
inline constexpr size_t kMaxDeflatePieces = 16;

// pieceBytes below is the smallest piece size (at least 1 is used); every size other than the
// default is for tests, which reach the cutting with small inputs.

// The number of pieces an input of this size is cut into (1 to kMaxDeflatePieces).
size_t DeflatePieceCount(size_t inputBytes, size_t pieceBytes = kDeflatePieceBytes);

// Output room that DeflateInPieces needs for an input of this size.
size_t DeflatePiecesBound(size_t inputBytes, size_t pieceBytes = kDeflatePieceBytes);

// Compresses the input at the libdeflate level into out (room from DeflatePiecesBound) and
// returns the stream's size. `own` is the calling thread's compressor for the level; the other
// threads, as many as the process may run at once, make their own. Raises EPngError when a
// compressor cannot be made or fails, only once every thread is done with the input.
size_t DeflateInPieces(libdeflate_compressor* own, int level, const uint8_t* input,
                       size_t inputBytes, uint8_t* out, size_t pieceBytes = kDeflatePieceBytes);

}  // namespace quirtle
