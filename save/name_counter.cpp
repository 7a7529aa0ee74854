/*
 * Works out the next number for a name pattern that has a counter, from the file names already in
 * a folder. The pattern becomes a list of segments, each a rule for what may stand at one place in
 * a name, and every name with a picture extension has its stem matched against that list. A
 * pattern can often be laid over a stem in several ways, so the matcher works from the last
 * segment back through tables indexed by segment and byte position, and keeps the highest counter
 * of the splits that cover the whole stem. The result is one more than the highest counter found,
 * or 1 when no name matches.
 */
#include "save/name_counter.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "save/file_name_safety.h"

namespace quirtle {

namespace {

// Keeps the result inside a 32-bit int: 999999999 + 1 still fits. Digit runs of a higher value are
// not counted.
constexpr int64_t kHighestCounted = 999999999;
constexpr size_t kLongestName = 259;  // what the ANSI file functions can have given

// What a piece of the name can have become.
struct Segment {
    // Both counter kinds match one or more digits, but only the value of the one marked counter is
    // read.
    enum Kind { literal, digits, anyText, counter, otherCounter } kind;
    std::string text;  // literal: the safe text
    size_t count = 0;  // digits: how many
};

std::vector<Segment> NameSegments(const NamePattern& pattern, LeadByteTest isLeadByte) {
    std::vector<Segment> segments;
    // The first counter piece becomes the one that is read; later ones must match digits but need
    // not show the same value, so "5-7" under counter, "-", counter gives 5.
    bool counterSeen = false;
    for (const NamePiece& piece : pattern.pieces) {
        switch (piece.field) {
            case NameField::folderBreak:
                segments.clear();  // only what follows the last "\" is the name
                break;
            case NameField::text:
                // Compared in its safe form, so a pattern text "a:b" matches "a_b" in a file name.
                segments.push_back(
                    {Segment::literal, SafeNameText(piece.text, kLongestName, isLeadByte)});
                break;
            case NameField::year:
                // Date and time fields match by their number of digits alone; the value is not
                // checked, so "99" passes as a month.
                segments.push_back({Segment::digits, {}, 4});
                break;
            case NameField::millisecond:
                segments.push_back({Segment::digits, {}, 3});
                break;
            case NameField::yearOfCentury:
            case NameField::month:
            case NameField::day:
            case NameField::hour:
            case NameField::minute:
            case NameField::second:
                segments.push_back({Segment::digits, {}, 2});
                break;
            case NameField::title:
            case NameField::program:
            case NameField::kind:
                // Two texts in a row match what one would: one segment keeps the search short.
                if (segments.empty() || segments.back().kind != Segment::anyText)
                    segments.push_back({Segment::anyText, {}, 0});
                break;
            case NameField::counter:
                segments.push_back({counterSeen ? Segment::otherCounter : Segment::counter, {}, 0});
                counterSeen = true;
                break;
        }
    }
    return segments;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A file name split at its last "." into the stem and whether the extension is a picture's.
bool PictureStemOf(const std::string& name, LeadByteTest isLeadByte, std::string_view& stem) {
    const size_t dot = LastDelimiter(name, ".", isLeadByte);
    if (dot == std::string::npos)
        return false;
    std::string extension = name.substr(dot);
    for (char& c : extension)
        c = AsciiLower(c);
    if (extension != ".png" && extension != ".jpg" && extension != ".bmp")
        return false;
    stem = std::string_view(name).substr(0, dot);
    return true;
}

// The highest counter the stem shows under the segments, or -1 when it does not match them.
class StemMatch {
  public:
    StemMatch(const std::vector<Segment>& segments, std::string_view stem, LeadByteTest isLeadByte)
        : segments_(segments), stem_(stem), isLeadByte_(isLeadByte) {
        // Where characters start: a segment never begins inside a double-byte character.
        boundary_.assign(stem.size() + 1, false);
        for (size_t i = 0; i < stem.size();
             i += isLeadByte(static_cast<unsigned char>(stem[i])) ? 2 : 1)
            boundary_[i] = true;
        // The end is set apart because a lead byte as the last byte makes the loop step past it.
        // Without this entry a trailing anyText could not end at the stem's end.
        boundary_[stem.size()] = true;
    }

    // With anyText then counter, "shot12" can split as "shot" + 12 or "shot1" + 2; the higher, 12,
    // is returned. With counter then two digits, "1234" gives 12, as the digits after the counter
    // must still fit.
    int64_t HighestCounter() {
        const size_t count = segments_.size();
        size_t counterAt = count;
        for (size_t k = 0; k < count; ++k) {
            if (segments_[k].kind == Segment::counter)
                counterAt = k;
        }
        if (counterAt == count)
            return -1;
        const size_t width = stem_.size() + 1;
        // fits[k * width + p]: segments k.. can take the stem from p to its end.
        std::vector<uint8_t> fits((count + 1) * width, 0);
        // Past the last segment only the stem's end is a match, so leftover characters make a
        // split fail.
        fits[count * width + stem_.size()] = 1;
        // Each row reads the row after it, hence the backward order. When the counter is the last
        // segment the loop does nothing and the row just set is used.
        for (size_t k = count; k-- > counterAt + 1;) {
            for (size_t p = 0; p <= stem_.size(); ++p) {
                ForEachEnd(k, p, [&](size_t end) {
                    if (fits[(k + 1) * width + end])
                        fits[k * width + p] = 1;
                });
            }
        }
        // best[k * width + p]: the highest counter segments k.. give from p; -1 when none.
        std::vector<int64_t> best((counterAt + 1) * width, -1);
        for (size_t p = 0; p <= stem_.size(); ++p) {
            ForEachEnd(counterAt, p, [&](size_t end) {
                if (!fits[(counterAt + 1) * width + end])
                    return;
                // A run above the limit drops only this split; a shorter run from the same place
                // may still count.
                const int64_t value = Value(p, end);
                if (value <= kHighestCounted)
                    best[counterAt * width + p] = std::max(best[counterAt * width + p], value);
            });
        }
        // Segments before the counter pass on the best value from wherever they can end; a dead
        // end stays -1 and loses to any real value.
        for (size_t k = counterAt; k-- > 0;) {
            for (size_t p = 0; p <= stem_.size(); ++p) {
                ForEachEnd(k, p, [&](size_t end) {
                    best[k * width + p] =
                        std::max(best[k * width + p], best[(k + 1) * width + end]);
                });
            }
        }
        // Segment 0 at position 0: the match has to start at the stem's first byte.
        return best[0];
    }

  private:
    // Calls found(end) for every place segment k, starting at p, can end.
    template <class Found>
    void ForEachEnd(size_t k, size_t p, Found found) const {
        if (!boundary_[p])
            return;
        const Segment& segment = segments_[k];
        switch (segment.kind) {
            case Segment::literal:
                if (LiteralAt(segment.text, p))
                    found(p + segment.text.size());
                return;
            case Segment::digits:
                if (p + segment.count <= stem_.size() && DigitsAt(p, segment.count))
                    found(p + segment.count);
                return;
            case Segment::anyText:
                // Starts at p itself, so a title or program that left no text still matches.
                for (size_t end = p; end <= stem_.size(); ++end) {
                    if (boundary_[end])
                        found(end);
                }
                return;
            case Segment::counter:
            case Segment::otherCounter:
                // Each length of the digit run is offered, not just the longest, since digits of a
                // following segment may adjoin the counter.
                for (size_t end = p; end < stem_.size() && IsDigit(stem_[end]); ++end)
                    found(end + 1);
                return;
        }
    }

    bool DigitsAt(size_t p, size_t count) const {
        for (size_t i = p; i < p + count; ++i) {
            if (!IsDigit(stem_[i]))
                return false;
        }
        return true;
    }

    // The literal at p, letters of single-byte characters in any case, double-byte ones exactly.
    bool LiteralAt(const std::string& literal, size_t p) const {
        if (p + literal.size() > stem_.size())
            return false;
        for (size_t i = 0; i < literal.size();) {
            // The second byte of a double-byte character can have the value of an ASCII letter;
            // folding its case would make two different characters equal.
            if (isLeadByte_(static_cast<unsigned char>(literal[i]))) {
                if (stem_.compare(p + i, 2, literal, i, 2) != 0)
                    return false;
                i += 2;
                continue;
            }
            if (AsciiLower(stem_[p + i]) != AsciiLower(literal[i]))
                return false;
            ++i;
        }
        return true;
    }

    int64_t Value(size_t begin, size_t end) const {
        int64_t value = 0;
        for (size_t i = begin; i < end; ++i) {
            value = value * 10 + (stem_[i] - '0');
            // Stopping here keeps the multiplication from overflowing on a long run; the returned
            // maximum is above the limit, so the caller discards it. Leading zeros do no harm:
            // "007" is 7.
            if (value > kHighestCounted)
                return std::numeric_limits<int64_t>::max();
        }
        return value;
    }

    const std::vector<Segment>& segments_;
    std::string_view stem_;
    LeadByteTest isLeadByte_;
    std::vector<bool> boundary_;
};

}  // namespace

int NextCounter(const NamePattern& pattern, const std::vector<std::string>& namesInFolder,
                LeadByteTest isLeadByte) {
    const std::vector<Segment> segments = NameSegments(pattern, isLeadByte);
    // Starting at 0 absorbs the -1 of names that do not match, so an empty folder gives 1.
    // Extensions share one count: 3 in a .png and 5 in a .jpg lead to 6.
    int64_t highest = 0;
    for (const std::string& name : namesInFolder) {
        std::string_view stem;
        if (name.size() > kLongestName || !PictureStemOf(name, isLeadByte, stem))
            continue;
        highest = std::max(highest, StemMatch(segments, stem, isLeadByte).HighestCounter());
    }
    return static_cast<int>(highest + 1);
}

}  // namespace quirtle
