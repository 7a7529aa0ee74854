#pragma once
// Where encoders put their bytes. Write either takes all the bytes or raises.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quirtle {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(const void* data, size_t count) = 0;
};

// Collects bytes in memory (tests, and encoders that build a whole file first).
class MemorySink : public ByteSink {
public:
    void Write(const void* data, size_t count) override {
        const auto* bytes = static_cast<const uint8_t*>(data);
        buffer.insert(buffer.end(), bytes, bytes + count);
    }
    std::vector<uint8_t> buffer;
};

}  // namespace quirtle
