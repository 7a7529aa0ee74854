#pragma once
// The lead bytes of code page 936 (GBK), so host tests see the byte pairs Windows sees.

namespace quirtle {

inline bool IsCp936LeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

}  // namespace quirtle
