#include "gui/error_box_queue.h"

#include <algorithm>

namespace quirtle {

bool ErrorBoxQueue::Report(std::string text, bool mayShowNow) {
    if (onScreen_ == text || std::find(waiting_.begin(), waiting_.end(), text) != waiting_.end())
        return false;
    if (!mayShowNow || onScreen_) {
        waiting_.push_back(std::move(text));
        return false;
    }
    onScreen_ = std::move(text);
    return true;
}

std::optional<std::string> ErrorBoxQueue::Next() {
    if (onScreen_ || waiting_.empty())
        return std::nullopt;
    onScreen_ = std::move(waiting_.front());
    waiting_.pop_front();
    return onScreen_;
}

}  // namespace quirtle
