// The save-folder rule and the folder part of a path on code page 936 text: a backslash counts
// as a delimiter only when it is a character of its own, never the second byte of a double-byte
// character, and a folder made by the rule ends with such a backslash.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "text/ansi_text.h"
#include "system/module_path.h"
#include "settings/app_settings.h"
#include "tests/fuzz/fuzz_check.h"

namespace quirtle::fuzz {
namespace {

bool IsGbkLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

// The text cut into characters as code page 936 reads it from the start: a lead byte and the
// byte after it form one character; a lead byte with nothing after it is a broken character.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        const size_t length = IsGbkLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

bool EndsWithWholeBackslash(const std::string& text) {
    const std::vector<std::string> characters = Characters(text);
    return !characters.empty() && characters.back() == "\\";
}

// The complete characters of the text: a broken character at its end is no part of a name.
std::string WholeCharacters(const std::string& text) {
    std::vector<std::string> characters = Characters(text);
    if (!characters.empty() && characters.back().size() == 1 &&
        IsGbkLeadByte(static_cast<unsigned char>(characters.back()[0]))) {
        characters.pop_back();
    }
    std::string whole;
    for (const std::string& character : characters)
        whole += character;
    return whole;
}

void CheckSavePath(const std::string& stored, const std::string& executableFolder) {
    const std::string folder = NormalizeSavePath(stored, executableFolder, IsGbkLeadByte);
    if (stored.empty()) {
        FUZZ_CHECK(folder == executableFolder, "empty path gave " + Escaped(folder));
        return;
    }
    const std::string whole = WholeCharacters(stored);
    if (whole.empty()) {  // nothing but a broken character: no folder was given
        FUZZ_CHECK(folder == executableFolder, Escaped(stored) + " gave " + Escaped(folder));
        return;
    }
    FUZZ_CHECK(EndsWithWholeBackslash(folder),
               Escaped(stored) + " gave " + Escaped(folder) +
                   ", which does not end with a backslash of its own");
    const std::string expected = EndsWithWholeBackslash(whole) ? whole : whole + "\\";
    FUZZ_CHECK(folder == expected,
               Escaped(stored) + " gave " + Escaped(folder) + ", expected " + Escaped(expected));
}

void CheckFolderPart(const std::string& path) {
    const std::vector<std::string> characters = Characters(path);
    std::string expected, sofar;
    for (const std::string& character : characters) {
        sofar += character;
        if (character == "\\" || character == ":")
            expected = sofar;
    }
    const std::string folder = ExtractFilePath(path, IsGbkLeadByte);
    FUZZ_CHECK(folder == expected, Escaped(path) + " gave folder " + Escaped(folder) +
                                       ", expected " + Escaped(expected));

    size_t at = 0;
    for (const std::string& character : characters) {
        for (size_t k = 0; k < character.size(); ++k, ++at) {
            FUZZ_CHECK(IsTrailByteAt(path, at, IsGbkLeadByte) == (k == 1),
                       Escaped(path) + " byte " + std::to_string(at));
        }
    }
}

}  // namespace
}  // namespace quirtle::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quirtle::fuzz;
    FuzzedDataProvider input(data, size);
    const std::string executableFolder = input.ConsumeRandomLengthString(64);
    const std::string stored = input.ConsumeRemainingBytesAsString();
    CheckSavePath(stored, "C:\\Programs\\Quirtle\\");
    CheckFolderPart(stored);
    CheckFolderPart(executableFolder);
    return 0;
}
