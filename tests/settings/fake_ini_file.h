#pragma once
// An in-memory settings file: stored texts by section and key, and the writes it was given.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "system/ini_file.h"

namespace quirtle {

class FakeIniFile : public CustomIniFile {
  public:
    using Key = std::pair<std::string, std::string>;

    void Set(const std::string& section, const std::string& key, const std::string& value) {
        values_[{section, key}] = value;
    }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) override {
        reads_.push_back({section, key});
        const auto it = values_.find({section, key});
        return it == values_.end() ? defaultValue : it->second;
    }

    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override {
        values_[{section, key}] = value;
    }

    const std::map<Key, std::string>& Values() const { return values_; }
    const std::vector<Key>& Reads() const { return reads_; }

  private:
    std::map<Key, std::string> values_;
    std::vector<Key> reads_;
};

}  // namespace quirtle
