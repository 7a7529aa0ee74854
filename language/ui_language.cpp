#include "language/ui_texts.h"

#include <cctype>

namespace quirtle {

namespace {

const UiTexts* currentTexts = nullptr;

struct LanguageTable {
    std::string_view code;  // the language part of the value, lower case
    const UiTexts& (*texts)();
};

// Chinese is the default and needs no entry.
constexpr LanguageTable kLanguages[] = {
    {"en", EnglishTexts},
};

std::string LanguagePart(std::string_view value) {
    std::string code;
    for (const char c : value) {
        if (c == '-' || c == '_')
            break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

}  // namespace

const UiTexts& TextsForLanguage(std::string_view language) {
    const std::string code = LanguagePart(language);
    for (const LanguageTable& table : kLanguages) {
        if (code == table.code)
            return table.texts();
    }
    return ChineseTexts();
}

const UiTexts& Texts() {
    return currentTexts ? *currentTexts : ChineseTexts();
}

void UseTexts(const UiTexts& texts) {
    currentTexts = &texts;
}

std::wstring AboutText(const UiTexts& texts, std::wstring_view site) {
    constexpr std::wstring_view marker = L"{site}";
    std::wstring text = texts.aboutText;
    if (const size_t at = text.find(marker); at != std::wstring::npos)
        text.replace(at, marker.size(), site);
    return text;
}

std::wstring CountdownHint(const UiTexts& texts, int seconds) {
    constexpr std::wstring_view marker = L"{seconds}";
    std::wstring text = texts.countdownHint;
    if (const size_t at = text.find(marker); at != std::wstring::npos)
        text.replace(at, marker.size(), std::to_wstring(seconds));
    return text;
}

}  // namespace quirtle
