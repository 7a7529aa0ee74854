#pragma once
// The parameters of the post-save command: the template with every "%filename%" replaced by the
// saved file's full path.
#include <functional>
#include <string>

namespace quirtle {

inline constexpr char kFileNamePlaceholder[] = "%filename%";

// Occurrences are found left to right without regard to case (both sides upper-cased by
// toUpper, which must keep the length, as the ANSI code page's rules do), do not overlap, and
// the inserted path is not searched again. No quotes are added.
std::string ReplaceFileNamePlaceholder(const std::string& parameterTemplate,
                                       const std::string& fileName,
                                       const std::function<std::string(std::string)>& toUpper);

}  // namespace quirtle
