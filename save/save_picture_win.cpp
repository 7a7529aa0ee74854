#include "save/save_picture_win.h"

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <optional>
#include <utility>

#include "png/png_object.h"
#include "save/bmp_writer.h"
#include "save/jpeg_writer.h"
#include "save/picture_file_name.h"
#include "save/picture_through_temporary_win.h"
#include "save/post_save_command.h"
#include "save/save_folder_error.h"
#include "system/exception.h"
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

std::string StemOfNow() {
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    return PictureStem({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond});
}

std::string AnsiUpperCase(std::string text) {
    if (!text.empty())
        CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

}  // namespace

std::optional<std::string> SavePictureFile(TBitmap picture, const AppSettings& settings) {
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
        write = [&](ByteSink& file) { SaveJpeg(pixels.view, file); };
    }
    RemoveAbandonedTemporariesOnce(folder);
    std::string savedFileName;
    WritePictureThroughTemporary(folder, StemOfNow(), PictureExtension(format), savedFileName,
                                 write);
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
