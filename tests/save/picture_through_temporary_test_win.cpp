// Pictures written through a temporary, with the real file functions: no picture name ever
// shows a half-written file, no file is replaced, errors name the picture and leave nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "save/picture_file_name.h"
#include "save/picture_through_temporary_win.h"
#include "system/exception.h"
#include "tests/system/import_hook_win.h"
#include "tests/system/scratch_folder.h"

namespace quirtle {
namespace {

namespace fs = std::filesystem;
using fixture::ScratchFolder;

constexpr char kStem[] = "Quirtle_2024-03-05_07-08-09";

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// What a writer that was ended leaves: its temporary, still hidden.
void PutAbandoned(const std::string& path, const std::string& text) {
    Put(path, text);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
}

class ThroughTemporary : public ::testing::Test {
  protected:
    ScratchFolder scratch_{"quirtle_temporary"};
    std::string folder_ = scratch_.PathOf("");
};

TEST_F(ThroughTemporary, ThePictureNameAppearsOnlyWithTheWholeFile) {
    std::string saved;
    std::vector<std::string> namesWhileWriting;
    DWORD temporaryAttributes = 0;
    WritePictureThroughTemporary(folder_, kStem, ".png", saved, [&](ByteSink& file) {
        file.Write("first half ", 11);
        namesWhileWriting = Names(folder_);
        WIN32_FIND_DATAA found;
        const HANDLE search = FindFirstFileA((folder_ + kTemporaryPicturePattern).c_str(), &found);
        ASSERT_NE(search, INVALID_HANDLE_VALUE);
        FindClose(search);
        temporaryAttributes = found.dwFileAttributes;
        // Nobody can read what is being written.
        const HANDLE reader = CreateFileA((folder_ + found.cFileName).c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(reader, INVALID_HANDLE_VALUE);
        if (reader != INVALID_HANDLE_VALUE)
            CloseHandle(reader);
        file.Write("second half", 11);
    });
    EXPECT_EQ(saved, folder_ + kStem + ".png");
    ASSERT_EQ(namesWhileWriting.size(), 1u);
    EXPECT_TRUE(fs::path(namesWhileWriting[0]).extension() == ".tmp") << namesWhileWriting[0];
    EXPECT_EQ(namesWhileWriting[0].rfind("~", 0), 0u) << namesWhileWriting[0];
    EXPECT_TRUE(temporaryAttributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(Names(folder_), std::vector<std::string>{std::string(kStem) + ".png"});
    EXPECT_EQ(Contents(saved), "first half second half");
}

TEST_F(ThroughTemporary, ThePictureIsAnOrdinaryFileThatAnyProgramMayOpenAtOnce) {
    // What a program's own new file gets in this folder.
    const std::string ordinary = scratch_.PathOf("ordinary.png");
    const HANDLE made = CreateFileA(ordinary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    CloseHandle(made);

    std::string saved;
    WritePictureThroughTemporary(folder_, kStem, ".png", saved,
                                 [](ByteSink& file) { file.Write("picture", 7); });
    const DWORD attributes = GetFileAttributesA(saved.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u) << attributes;
    EXPECT_EQ(attributes, GetFileAttributesA(ordinary.c_str()));
    // A reader that lets nobody write meanwhile, as many viewers and upload tools open files,
    // is refused while any handle with write access is open.
    const HANDLE reader = CreateFileA(saved.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE) << GetLastError();
    if (reader != INVALID_HANDLE_VALUE)
        CloseHandle(reader);
}

TEST_F(ThroughTemporary, ATakenNameIsNeverReplacedNotEvenOneTakenDuringTheWrite) {
    const struct {
        const char* name;
        std::vector<std::string> takenBefore;
        std::vector<std::string> takenDuring;
        std::string expected;
    } cases[] = {
        {"free", {}, {}, ".bmp"},
        {"taken before", {".bmp"}, {}, "_2.bmp"},
        {"taken during the write", {}, {".bmp"}, "_2.bmp"},
        {"two taken during the write", {".bmp"}, {"_2.bmp", "_3.bmp"}, "_4.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch("quirtle_taken");
        const std::string folder = scratch.PathOf("");
        for (const auto& suffix : c.takenBefore)
            Put(folder + kStem + suffix, "older " + suffix);
        std::string saved;
        WritePictureThroughTemporary(folder, kStem, ".bmp", saved, [&](ByteSink& file) {
            for (const auto& suffix : c.takenDuring)
                Put(folder + kStem + suffix, "older " + suffix);
            file.Write("new", 3);
        });
        EXPECT_EQ(saved, folder + kStem + c.expected);
        EXPECT_EQ(Contents(saved), "new");
        for (const auto& lists : {c.takenBefore, c.takenDuring})
            for (const auto& suffix : lists)
                EXPECT_EQ(Contents(folder + kStem + suffix), "older " + suffix);
        EXPECT_EQ(Names(folder).size(), 1 + c.takenBefore.size() + c.takenDuring.size());
    }
}

// Temporaries left by an ended process that had this one's id, at the name this process used last
// and at the next one: a save passes over both, takes the name after them and leaves them alone.
TEST_F(ThroughTemporary, LeftoverTemporariesOfThisProcessIdArePassedOver) {
    const std::string ours = "~Quirtle-" + std::to_string(GetCurrentProcessId()) + "-";
    std::string saved, firstTemporary;
    WritePictureThroughTemporary(folder_, kStem, ".png", saved, [&](ByteSink& file) {
        const std::vector<std::string> names = Names(folder_);
        if (names.size() == 1)
            firstTemporary = names[0];
        file.Write("first", 5);
    });
    ASSERT_EQ(firstTemporary.rfind(ours, 0), 0u) << firstTemporary;
    ASSERT_GT(firstTemporary.size(), ours.size() + 4) << firstTemporary;
    ASSERT_EQ(firstTemporary.substr(firstTemporary.size() - 4), ".tmp") << firstTemporary;
    const unsigned long count =
        std::stoul(firstTemporary.substr(ours.size(), firstTemporary.size() - ours.size() - 4));
    const std::vector<std::string> leftovers = {firstTemporary,
                                                ours + std::to_string(count + 1) + ".tmp"};
    for (const auto& name : leftovers)
        Put(folder_ + name, "left by an ended process");

    std::string secondTemporary;
    auto save = std::async(std::launch::async, [&] {
        WritePictureThroughTemporary(folder_, kStem, ".png", saved, [&](ByteSink& file) {
            for (const auto& name : Names(folder_))
                if (name.rfind("~", 0) == 0 &&
                    std::find(leftovers.begin(), leftovers.end(), name) == leftovers.end())
                    secondTemporary = name;
            file.Write("second", 6);
        });
    });
    // A save of a few bytes takes milliseconds: one still looking for a free temporary name after
    // this long would look forever.
    if (save.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the save still looks for a free temporary name after 30 s";
        for (const auto& name : leftovers)  // lets it find one, so that the test ends
            fs::remove(folder_ + name);
        save.get();
        return;
    }
    save.get();
    EXPECT_EQ(secondTemporary, ours + std::to_string(count + 2) + ".tmp");
    EXPECT_EQ(saved, folder_ + kStem + "_2.png");
    EXPECT_EQ(Contents(saved), "second");
    EXPECT_EQ(Contents(folder_ + kStem + ".png"), "first");
    for (const auto& name : leftovers)
        EXPECT_EQ(Contents(folder_ + name), "left by an ended process") << name;
}

// Another program (a virus scanner, an indexer) opens the closed temporary as the move comes, and
// lets nobody delete it meanwhile: the stand-in of MoveFileExA takes that handle just before the
// system's move, as such a program would, and lets go of it after holdMs (never, with a negative
// one, until the test ends).
class LockAtTheMove {
  public:
    explicit LockAtTheMove(int holdMs)
        : hook_("kernel32.dll", "MoveFileExA", reinterpret_cast<void*>(&Move)) {
        current_ = this;
        holdMs_ = holdMs;
    }
    ~LockAtTheMove() {
        if (release_.valid())
            release_.wait();
        if (held_ != INVALID_HANDLE_VALUE)
            CloseHandle(held_);
        current_ = nullptr;
    }
    bool Watching() const { return hook_.Watching(); }
    int Moves() const { return moves_; }

  private:
    static BOOL WINAPI Move(LPCSTR from, LPCSTR to, DWORD flags) {
        LockAtTheMove& self = *current_;
        if (self.moves_++ == 0) {
            self.held_ = CreateFileA(from, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                     nullptr);
            if (self.holdMs_ >= 0) {
                const HANDLE held = std::exchange(self.held_, INVALID_HANDLE_VALUE);
                const int holdMs = self.holdMs_;
                self.release_ = std::async(std::launch::async, [held, holdMs] {
                    Sleep(static_cast<DWORD>(holdMs));
                    CloseHandle(held);
                });
            }
        }
        using MoveFunction = BOOL(WINAPI*)(LPCSTR, LPCSTR, DWORD);
        return reinterpret_cast<MoveFunction>(self.hook_.Original())(from, to, flags);
    }

    static inline LockAtTheMove* current_ = nullptr;
    fixture::ImportHook hook_;
    int holdMs_ = 0;
    int moves_ = 0;
    HANDLE held_ = INVALID_HANDLE_VALUE;
    std::future<void> release_;
};

TEST_F(ThroughTemporary, ALockThatPassesAsThePictureIsNamedIsWaitedOut) {
    LockAtTheMove lock(300);
    ASSERT_TRUE(lock.Watching());
    std::string saved;
    WritePictureThroughTemporary(folder_, kStem, ".png", saved,
                                 [](ByteSink& file) { file.Write("whole picture", 13); });
    EXPECT_GT(lock.Moves(), 1) << "the first move met the lock";
    EXPECT_EQ(saved, folder_ + kStem + ".png");
    EXPECT_EQ(Names(folder_), std::vector<std::string>{std::string(kStem) + ".png"});
    EXPECT_EQ(Contents(saved), "whole picture");
}

TEST_F(ThroughTemporary, APictureThatCannotBeNamedIsKeptAndTheErrorSaysWhere) {
    std::string temporary;
    {
        LockAtTheMove lock(-1);  // held past every retry
        ASSERT_TRUE(lock.Watching());
        std::string saved;
        try {
            WritePictureThroughTemporary(folder_, kStem, ".png", saved,
                                         [](ByteSink& file) { file.Write("whole picture", 13); });
            FAIL() << "no error";
        } catch (const EFRenameError& e) {
            const std::vector<std::string> names = Names(folder_);
            ASSERT_EQ(names.size(), 1u);
            temporary = folder_ + names[0];
            EXPECT_TRUE(IsTemporaryPictureName(names[0])) << names[0];
            EXPECT_EQ(
                e.Message().rfind("The picture is complete in \"" + temporary +
                                      "\" but could not be named \"" + folder_ + kStem + ".png\". ",
                                  0),
                0u)
                << e.Message();
        }
    }
    // The whole picture, an ordinary file, and no clean-up of abandoned writes takes it.
    EXPECT_EQ(Contents(temporary), "whole picture");
    EXPECT_EQ(GetFileAttributesA(temporary.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    RemoveAbandonedTemporaries(folder_);
    EXPECT_EQ(Contents(temporary), "whole picture");
}

TEST_F(ThroughTemporary, AFailingWriterLeavesNothingAndItsErrorPassesOn) {
    std::string saved;
    EXPECT_THROW(WritePictureThroughTemporary(folder_, kStem, ".jpg", saved,
                                              [](ByteSink& file) {
                                                  file.Write("partial", 7);
                                                  throw Exception("encoder failed");
                                              }),
                 Exception);
    EXPECT_EQ(Names(folder_), std::vector<std::string>{});
}

TEST_F(ThroughTemporary, ACreationErrorNamesThePictureNotTheTemporary) {
    const std::string missing = folder_ + "missing\\";
    std::string saved;
    try {
        WritePictureThroughTemporary(missing, kStem, ".png", saved, [](ByteSink&) {});
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message().rfind("Cannot create file \"" + missing + kStem + ".png\". ", 0), 0u)
            << e.Message();
    }
}

TEST_F(ThroughTemporary, OnlyAbandonedTemporariesAreRemoved) {
    const std::string abandoned = TemporaryPictureName(folder_, 4000000001u, 1);
    PutAbandoned(abandoned, "left by a writer that was ended");
    // A writer's temporary, held as writers hold it.
    const std::string held = TemporaryPictureName(folder_, 4000000002u, 1);
    const HANDLE writer = CreateFileA(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const std::vector<std::string> others = {std::string(kStem) + ".png", "~Quirtle-notes.tmp",
                                             "~Quirtle-notes.txt", "Quirtle-1-1.tmp",
                                             "~Quirtle-1-1.tmp.txt"};
    for (const auto& name : others)
        Put(folder_ + name, "not ours to remove");
    // A folder of a temporary's name, with something in it.
    const std::string folderOfThatName = TemporaryPictureName(folder_, 1, 1);
    fs::create_directory(folderOfThatName);
    Put(folderOfThatName + "\\inside.txt", "kept");

    RemoveAbandonedTemporaries(folder_);
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(held));
    for (const auto& name : others)
        EXPECT_EQ(Contents(folder_ + name), "not ours to remove") << name;
    EXPECT_EQ(Contents(folderOfThatName + "\\inside.txt"), "kept");

    CloseHandle(writer);
    RemoveAbandonedTemporaries(folder_);
    EXPECT_FALSE(fs::exists(held));
}

TEST_F(ThroughTemporary, ALinkOfATemporarysNameNeverCostsWhatItPointsTo) {
    ScratchFolder elsewhere("quirtle_link_target");
    const std::string target = elsewhere.PathOf("precious.txt");
    Put(target, "the user's own file");
    const std::string link = TemporaryPictureName(folder_, 2, 2);
    std::error_code error;
    fs::create_symlink(target, link, error);
    if (error)
        GTEST_SKIP() << "no symbolic links here: " << error.message();

    RemoveAbandonedTemporaries(folder_);
    EXPECT_EQ(Contents(target), "the user's own file");
}

TEST_F(ThroughTemporary, AFolderIsCleanedOnceARun) {
    ScratchFolder other("quirtle_cleaned_once");
    for (const std::string& folder : {folder_, other.PathOf("")}) {
        SCOPED_TRACE(folder);
        const std::string first = TemporaryPictureName(folder, 4000000003u, 1);
        PutAbandoned(first, "abandoned before the first save");
        RemoveAbandonedTemporariesOnce(folder);
        EXPECT_FALSE(fs::exists(first));

        const std::string later = TemporaryPictureName(folder, 4000000003u, 2);
        PutAbandoned(later, "abandoned after it");
        RemoveAbandonedTemporariesOnce(folder);
        EXPECT_TRUE(fs::exists(later));
    }
}

}  // namespace
}  // namespace quirtle
