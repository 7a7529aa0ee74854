#pragma once
// The chunks of an image in file order. The list owns its chunks.
#include <cstddef>
#include <memory>
#include <vector>

#include "png/chunk.h"

namespace quirtle {

class TPNGList {
  public:
    // Adds the chunk at the end and returns it.
    template <typename Chunk>
    Chunk& Append(std::unique_ptr<Chunk> chunk) {
        Chunk& added = *chunk;
        items_.push_back(std::move(chunk));
        return added;
    }
    size_t Count() const { return items_.size(); }
    // The chunk at the index, or none past the end.
    TChunk* At(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    // Frees every chunk, in list order.
    void Clear() {
        for (auto& chunk : items_) {
            chunk.reset();
        }
        items_.clear();
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<std::unique_ptr<TChunk>> items_;
};

}  // namespace quirtle
