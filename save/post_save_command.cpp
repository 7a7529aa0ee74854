/*
 * Fills the saved file's name into a parameter template by searching an upper-cased copy and
 * cutting the pieces from the original, so the other text keeps its case.
 */
#include "save/post_save_command.h"

namespace quirtle {

std::string ReplaceFileNamePlaceholder(const std::string& parameterTemplate,
                                       const std::string& fileName,
                                       const std::function<std::string(std::string)>& toUpper) {
    const std::string upperTemplate = toUpper(parameterTemplate);
    const std::string upperPlaceholder = toUpper(kFileNamePlaceholder);
    std::string result;
    size_t position = 0;
    while (true) {
        const size_t found = upperTemplate.find(upperPlaceholder, position);
        if (found == std::string::npos)
            break;
        // In "a %FileName% b" the match is at 2 and position moves to 12.
        result.append(parameterTemplate, position, found - position);
        result += fileName;
        position = found + upperPlaceholder.size();
    }
    result.append(parameterTemplate, position, std::string::npos);
    return result;
}

}  // namespace quirtle
