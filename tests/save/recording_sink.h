#pragma once
// A memory sink that also remembers the size of every Write.
#include <cstddef>
#include <vector>

#include "system/byte_sink.h"

namespace quirtle::fixture {

class RecordingSink : public MemorySink {
  public:
    void Write(const void* data, size_t count) override {
        writes.push_back(count);
        MemorySink::Write(data, count);
    }
    std::vector<size_t> writes;
};

}  // namespace quirtle::fixture
