#include "save/pattern_name.h"

#include <cstdio>
#include <limits>

#include "save/file_name_safety.h"

namespace quirtle {

namespace {

constexpr size_t kWhole = std::numeric_limits<size_t>::max();

std::string Digits(int value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// What one piece stands for, safe for a name (before the part's own end is made safe).
std::string Filled(const NamePiece& piece, const NameFacts& facts, int counter,
                   LeadByteTest isLeadByte) {
    const LocalTime& t = facts.time;
    switch (piece.field) {
        case NameField::text:
            return SafeNameText(piece.text, kWhole, isLeadByte);
        case NameField::folderBreak:
            return {};
        case NameField::year:
            return Digits(t.year % 10000, 4);
        case NameField::yearOfCentury:
            return Digits(t.year % 100, 2);
        case NameField::month:
            return Digits(t.month, 2);
        case NameField::day:
            return Digits(t.day, 2);
        case NameField::hour:
            return Digits(t.hour, 2);
        case NameField::minute:
            return Digits(t.minute, 2);
        case NameField::second:
            return Digits(t.second, 2);
        case NameField::millisecond:
            return Digits(t.millisecond, 3);
        case NameField::title:
            return SafeNameText(facts.title, kWindowTextBytes, isLeadByte);
        case NameField::program:
            return SafeNameText(facts.program, kWindowTextBytes, isLeadByte);
        case NameField::kind:
            return SafeNameText(facts.kind, kWindowTextBytes, isLeadByte);
        case NameField::counter:
            return Digits(counter, piece.width);
    }
    return {};
}

// Index of the first piece of the name itself: the one after the last "\".
size_t NameStart(const NamePattern& pattern) {
    size_t start = 0;
    for (size_t i = 0; i < pattern.pieces.size(); ++i) {
        if (pattern.pieces[i].field == NameField::folderBreak)
            start = i + 1;
    }
    return start;
}

}  // namespace

std::vector<std::string> PatternFolders(const NamePattern& pattern, const NameFacts& facts,
                                        LeadByteTest isLeadByte) {
    std::vector<std::string> folders;
    std::string part;
    const size_t end = NameStart(pattern);
    for (size_t i = 0; i < end; ++i) {
        const NamePiece& piece = pattern.pieces[i];
        if (piece.field != NameField::folderBreak) {
            part += Filled(piece, facts, 0, isLeadByte);
            continue;
        }
        std::string safe = SafePathPart(std::move(part), {}, isLeadByte);
        if (!safe.empty())
            folders.push_back(std::move(safe));
        part.clear();
    }
    return folders;
}

bool HasCounter(const NamePattern& pattern) {
    for (const NamePiece& piece : pattern.pieces) {
        if (piece.field == NameField::counter)
            return true;
    }
    return false;
}

std::string PatternStem(const NamePattern& pattern, const NameFacts& facts, int counter,
                        const std::string& extension, LeadByteTest isLeadByte) {
    std::string stem;
    for (size_t i = NameStart(pattern); i < pattern.pieces.size(); ++i)
        stem += Filled(pattern.pieces[i], facts, counter, isLeadByte);
    stem = SafePathPart(std::move(stem), extension, isLeadByte);
    return stem.empty() ? PictureStem(facts.time) : stem;
}

}  // namespace quirtle
