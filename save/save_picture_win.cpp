#include "save/save_picture_win.h"

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "png/png_object.h"
#include "save/bmp_writer.h"
#include "save/jpeg_settings.h"
#include "save/jpeg_writer.h"
#include "save/picture_file_name.h"
#include "save/picture_through_temporary_win.h"
#include "save/post_save_command.h"
#include "save/save_folder_error.h"
#include "system/exception.h"
#include "system/owners_win.h"
#include "text/ansi_text.h"

namespace quirtle {

namespace {

void EnsureSaveFolder(const std::string& folder) {
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    if (!CreateDirectoryA(folder.c_str(), nullptr)) {  // one level only
        const int code = static_cast<int>(GetLastError());
        throw EInOutError(code, InOutErrorMessage(code));
    }
}

// The pattern's folders below the save folder, each made as the save folder is.
void EnsureFoldersBelow(const std::string& saveFolder, const std::vector<std::string>& folders) {
    std::string folder = saveFolder;
    for (const std::string& part : folders) {
        folder += part + "\\";
        EnsureSaveFolder(folder);
    }
}

LocalTime Now() {
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    return {now.wYear,   now.wMonth,  now.wDay,         now.wHour,
            now.wMinute, now.wSecond, now.wMilliseconds};
}

// The names a folder holds, for a pattern's counter; none when it does not exist yet.
std::vector<std::string> NamesInFolder(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const unique_find search(FindFirstFileA((folder + "*").c_str(), &found));
    if (!search)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(found.cFileName);
    } while (FindNextFileA(search.get(), &found));
    return names;
}

std::string AnsiUpperCase(std::string text) {
    if (!text.empty())
        CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

}  // namespace

std::optional<std::string> SavePictureFile(TBitmap picture, const AppSettings& settings,
                                           const PictureSubject& subject,
                                           NameProblemReport* nameProblem) {
    if (picture.Empty())
        return std::nullopt;  // nothing to save: no file, no command

    const std::string& folder = settings.SavePath;
    EnsureSaveFolder(folder);
    const PictureFormat format = SavedPictureFormat(settings);

    // The picture's own bits, bottom-up, unless a copy of it is held elsewhere. A copy is made
    // in each format's own row order: PNG and JPEG files hold the top row first, a bitmap file
    // the bottom row.
    PixelBuffer pixels = picture.TakePixels(format != PictureFormat::Bmp);
    std::optional<TPNGObject> png;
    std::function<void(ByteSink&)> write;
    if (format == PictureFormat::Png) {
        png.emplace();
        // The image takes the frame's buffer over: no second copy of it while the file is made.
        png->AssignBitmap(std::move(pixels));
        // Written once: the encoder may filter the scanlines inside that same buffer.
        png->SetPixelsConsumedByWrite(true);
        write = [&](ByteSink& file) { png->SaveToStream(file); };
    } else if (format == PictureFormat::Bmp) {
        write = [&](ByteSink& file) { SaveBmp(pixels.view, file); };
    } else {
        const JpegOptions options = JpegOptionsOf(settings);
        write = [&, options](ByteSink& file) { SaveJpeg(pixels.view, file, options); };
    }
    const std::string extension = PictureExtension(format);
    const NameFacts facts{Now(), subject.title, subject.program, subject.kind};
    const PictureNamePlan plan = PlanPictureName(settings.FileName, folder, facts, extension,
                                                 NamesInFolder, IsSystemLeadByte);
    if (nameProblem)
        *nameProblem = {plan.problem, plan.badToken};
    EnsureFoldersBelow(folder, plan.folders);
    const std::string target = TargetFolder(folder, plan.folders);
    RemoveAbandonedTemporariesOnce(target);
    std::string savedFileName;
    WritePictureThroughTemporary(target, plan.stem, extension, savedFileName, write);
    return savedFileName;
}

void LaunchPostSaveCommand(const AppSettings& settings, const std::string& savedFileName) {
    if (settings.Command.empty() || savedFileName.empty())
        return;
    const std::string parameters =
        ReplaceFileNamePlaceholder(settings.Parameter, savedFileName, AnsiUpperCase);
    ShellExecuteA(nullptr, "open", settings.Command.c_str(), parameters.c_str(), nullptr,
                  SW_SHOWNORMAL);
}

}  // namespace quirtle
