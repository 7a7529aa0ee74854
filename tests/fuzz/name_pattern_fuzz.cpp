// Picture names from the user's pattern, on code page 936 text. Oracles:
// - every folder and the name (with its extension) is a valid Windows file name below the save
//   folder: no character a name cannot hold, no trailing dot or space, no device name, nothing
//   empty, and within the lengths the ANSI file functions take when the pattern is used;
// - a window's text is never read again as a token: the same pattern with "{" and "}" in the
//   texts turned into "[" and "]" gives the same names but for those same characters;
// - a counter read back from a name it made is above the number it was made with.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <string_view>
#include <vector>

#include "save/name_counter.h"
#include "save/pattern_name.h"
#include "save/picture_name_plan.h"
#include "tests/fuzz/fuzz_check.h"

namespace quirtle::fuzz {
namespace {

bool IsGbkLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

// A Windows file name, judged here character by character from the rules of the file system.
std::string WhyNotAName(const std::string& name) {
    if (name.empty())
        return "empty";
    for (size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (IsGbkLeadByte(byte)) {
            if (i + 1 >= name.size())
                return "ends in half a character";
            if (static_cast<unsigned char>(name[i + 1]) < 0x40)
                return "holds a lead byte before " + Escaped(name.substr(i + 1, 1));
            i += 2;
            continue;
        }
        if (byte < 0x20 || std::string_view("\\/:*?\"<>|").find(name[i]) != std::string::npos)
            return "holds " + Escaped(name.substr(i, 1));
        ++i;
    }
    if (name.back() == '.' || name.back() == ' ')
        return "ends in a dot or space";
    // The part before the first dot, spaces at its end aside, names no device.
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    static const char* const devices[] = {
        "CON",  "PRN",  "AUX",  "NUL",  "CONIN$", "CONOUT$", "COM0", "COM1", "COM2",
        "COM3", "COM4", "COM5", "COM6", "COM7",   "COM8",    "COM9", "LPT0", "LPT1",
        "LPT2", "LPT3", "LPT4", "LPT5", "LPT6",   "LPT7",    "LPT8", "LPT9"};
    for (const char* device : devices) {
        if (base == device)
            return "names the device " + std::string(device);
    }
    return {};
}

std::string Braces(std::string text) {
    for (char& c : text) {
        if (c == '{')
            c = '[';
        else if (c == '}')
            c = ']';
    }
    return text;
}

std::string Joined(const std::vector<std::string>& folders, const std::string& stem) {
    std::string path;
    for (const std::string& folder : folders)
        path += folder + "\\";
    return path + stem;
}

std::string Restricted(std::string text) {
    static constexpr char kAlphabet[] = "abxyz019_-";
    for (char& c : text)
        c = kAlphabet[static_cast<unsigned char>(c) % (sizeof kAlphabet - 1)];
    return text;
}

// A pattern of tokens and text from an alphabet that can make no device name, dot or space, so
// that the name it gives is the pattern filled in, unchanged.
std::string RestrictedPattern(FuzzedDataProvider& input) {
    static const char* const tokens[] = {"{yyyy}", "{yy}", "{mm}",  "{dd}",    "{hh}",
                                         "{nn}",   "{ss}", "{zzz}", "{title}", "{program}",
                                         "{kind}", "{n}",  "{n:3}", "{N:9}"};
    std::string pattern;
    const int pieces = input.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < pieces; ++i) {
        if (input.ConsumeBool())
            pattern += tokens[input.ConsumeIntegralInRange<size_t>(0, std::size(tokens) - 1)];
        else
            pattern += Restricted(input.ConsumeRandomLengthString(6));
    }
    return pattern + "{n}";
}

NameFacts Facts(FuzzedDataProvider& input, bool restricted) {
    NameFacts facts;
    facts.time = {input.ConsumeIntegralInRange(1601, 30827), input.ConsumeIntegralInRange(1, 12),
                  input.ConsumeIntegralInRange(1, 31),       input.ConsumeIntegralInRange(0, 23),
                  input.ConsumeIntegralInRange(0, 59),       input.ConsumeIntegralInRange(0, 59),
                  input.ConsumeIntegralInRange(0, 999)};
    facts.title = input.ConsumeRandomLengthString(120);
    facts.program = input.ConsumeRandomLengthString(100);
    facts.kind = input.ConsumeRandomLengthString(20);
    if (restricted) {
        facts.title = Restricted(facts.title);
        facts.program = Restricted(facts.program);
        facts.kind = Restricted(facts.kind);
    }
    return facts;
}

void CheckNames(const std::string& pattern, const NameFacts& facts, int counter) {
    const NamePattern read = ReadNamePattern(pattern, IsGbkLeadByte);
    if (!read.Good())
        return;
    const std::vector<std::string> folders = PatternFolders(read, facts, IsGbkLeadByte);
    const std::string stem = PatternStem(read, facts, counter, ".png", IsGbkLeadByte);
    for (const std::string& folder : folders) {
        const std::string why = WhyNotAName(folder);
        FUZZ_CHECK(why.empty(),
                   "folder " + Escaped(folder) + " of " + Escaped(pattern) + " " + why);
    }
    const std::string why = WhyNotAName(stem + ".png");
    FUZZ_CHECK(why.empty(), "name " + Escaped(stem) + " of " + Escaped(pattern) + " " + why);
    FUZZ_CHECK(WhyNotAName(stem).empty(), "name " + Escaped(stem) + " " + WhyNotAName(stem));

    // The same texts with other brackets: a token in a text would have been filled in one way
    // and not the other.
    NameFacts swapped = facts;
    swapped.title = Braces(facts.title);
    swapped.program = Braces(facts.program);
    swapped.kind = Braces(facts.kind);
    const std::string once = Braces(Joined(folders, stem));
    const std::string other =
        Braces(Joined(PatternFolders(read, swapped, IsGbkLeadByte),
                      PatternStem(read, swapped, counter, ".png", IsGbkLeadByte)));
    FUZZ_CHECK(once == other, "pattern " + Escaped(pattern) + " title " + Escaped(facts.title) +
                                  " gave " + Escaped(once) + " but " + Escaped(other));
}

void CheckPlan(const std::string& pattern, const NameFacts& facts, const std::string& saveFolder) {
    std::vector<std::string> listed;
    const FolderNames lister = [&](const std::string& folder) {
        listed.push_back(folder);
        return std::vector<std::string>{};
    };
    const PictureNamePlan plan =
        PlanPictureName(pattern, saveFolder, facts, ".jpg", lister, IsGbkLeadByte);
    if (plan.problem != NameProblem::none || pattern.empty()) {
        FUZZ_CHECK(plan.folders.empty() && plan.stem == PictureStem(facts.time),
                   Escaped(pattern) + " fell back to " + Escaped(Joined(plan.folders, plan.stem)));
        FUZZ_CHECK((plan.problem == NameProblem::badToken) == !plan.badToken.empty(),
                   Escaped(pattern) + " bad token " + Escaped(plan.badToken));
        return;
    }
    std::string folder = saveFolder;
    for (const std::string& part : plan.folders) {
        FUZZ_CHECK(part.size() <= 255 && folder.size() + part.size() <= 247,
                   "folder " + Escaped(folder + part));
        folder += part + "\\";
    }
    // With room for "_999" and the longest temporary name beside the picture.
    FUZZ_CHECK(folder.size() + plan.stem.size() + 4 + 4 <= 259 && folder.size() + 34 <= 259 &&
                   plan.stem.size() + 8 <= 255,
               "path " + Escaped(folder + plan.stem));
    FUZZ_CHECK(listed.size() <= 1 && (listed.empty() || listed[0] == folder),
               "listed " + std::to_string(listed.size()) + " folders for " + Escaped(pattern));
}

void CheckCounter(const std::string& pattern, const NameFacts& facts, int counter) {
    const NamePattern read = ReadNamePattern(pattern, IsGbkLeadByte);
    FUZZ_CHECK(read.Good(), Escaped(pattern) + " bad at " + Escaped(read.badToken));
    FUZZ_CHECK(NextCounter(read, {}, IsGbkLeadByte) == 1, "an empty folder");
    const std::string stem = PatternStem(read, facts, counter, ".png", IsGbkLeadByte);
    if (stem.size() + 4 > 255)
        return;  // no name a folder can hold, so never a picture's
    const int next = NextCounter(read, {stem + ".png", "other.txt"}, IsGbkLeadByte);
    FUZZ_CHECK(next > counter, Escaped(pattern) + " made " + Escaped(stem) + " with " +
                                   std::to_string(counter) + ", read back next " +
                                   std::to_string(next));
}

}  // namespace
}  // namespace quirtle::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quirtle;
    using namespace quirtle::fuzz;
    FuzzedDataProvider input(data, size);
    const bool restricted = input.ConsumeBool();
    const int counter = input.ConsumeIntegralInRange(1, 999999999);
    const NameFacts facts = Facts(input, restricted);
    if (restricted) {
        const std::string pattern = RestrictedPattern(input);
        CheckNames(pattern, facts, counter);
        CheckCounter(pattern, facts, counter);
        return 0;
    }
    const std::string saveFolder =
        input.ConsumeBool() ? "D:\\" : "C:\\Users\\someone\\Pictures\\Quirtle shots\\";
    const std::string pattern = input.ConsumeRemainingBytesAsString();
    CheckNames(pattern, facts, counter);
    CheckPlan(pattern, facts, saveFolder);
    return 0;
}
