#include "save/name_pattern.h"

#include <cstddef>
#include <string_view>

namespace quirtle {

namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = AsciiLower(c);
    return lower;
}

struct TokenName {
    const char* name;
    NameField field;
};

constexpr TokenName kTokens[] = {
    {"yyyy", NameField::year},       {"yy", NameField::yearOfCentury}, {"mm", NameField::month},
    {"dd", NameField::day},          {"hh", NameField::hour},          {"nn", NameField::minute},
    {"ss", NameField::second},       {"zzz", NameField::millisecond},  {"title", NameField::title},
    {"program", NameField::program}, {"kind", NameField::kind},        {"n", NameField::counter},
};

// The piece a token's inside stands for; false when it stands for nothing.
bool TokenPiece(std::string_view inside, NamePiece& piece) {
    const std::string name = AsciiLower(inside);
    for (const TokenName& token : kTokens) {
        if (name == token.name) {
            piece.field = token.field;
            return true;
        }
    }
    // "{n:W}": the counter padded to W digits, one digit 1-9 (ten digits would not fit a count).
    if (name.size() == 3 && name.compare(0, 2, "n:") == 0 && name[2] >= '1' && name[2] <= '9') {
        piece.field = NameField::counter;
        piece.width = name[2] - '0';
        return true;
    }
    return false;
}

}  // namespace

NamePattern ReadNamePattern(const std::string& pattern, LeadByteTest isLeadByte) {
    NamePattern result;
    std::string text;
    const auto flushText = [&] {
        if (!text.empty())
            result.pieces.push_back({NameField::text, std::move(text)});
        text.clear();
    };
    std::string counterToken;  // the last counter as written, until a "\" follows it
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (isLeadByte(static_cast<unsigned char>(c))) {
            if (i + 1 < pattern.size())
                text.append(pattern, i, 2);
            i += 2;
            continue;
        }
        if (c == '\\') {
            flushText();
            if (!counterToken.empty()) {
                result.badToken = counterToken;
                return result;
            }
            result.pieces.push_back({NameField::folderBreak, {}});
            ++i;
            continue;
        }
        if (c != '{') {
            text += c;
            ++i;
            continue;
        }
        size_t close = i + 1;  // the first "}" that is a character of its own
        while (close < pattern.size() && pattern[close] != '}')
            close += isLeadByte(static_cast<unsigned char>(pattern[close])) ? 2 : 1;
        if (close >= pattern.size()) {
            result.badToken = pattern.substr(i);
            return result;
        }
        const std::string written = pattern.substr(i, close + 1 - i);
        NamePiece piece;
        if (!TokenPiece(std::string_view(written).substr(1, written.size() - 2), piece)) {
            result.badToken = written;
            return result;
        }
        flushText();
        if (piece.field == NameField::counter)
            counterToken = written;
        result.pieces.push_back(piece);
        i = close + 1;
    }
    flushText();
    return result;
}

}  // namespace quirtle
