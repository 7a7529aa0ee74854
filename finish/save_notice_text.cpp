/*
 * Composes the wording about a saved picture from its full path and the caller's texts, by string
 * work alone. Both composers and the two path helpers rest on one split at the last delimiter, so
 * folder and file name always fit together.
 */
#include "finish/save_notice_text.h"

namespace quirtle {

namespace {
size_t LastDelimiter(std::wstring_view path) {
    return path.find_last_of(L"\\/");
}
}  // namespace

// The result is a view into path and lives no longer than the caller's string. Without a delimiter
// the folder is empty.
std::wstring_view FolderOf(std::wstring_view path) {
    const size_t at = LastDelimiter(path);
    if (at == std::wstring_view::npos)
        return {};
    // A drive's root keeps its backslash: "C:" alone would mean that drive's current folder.
    const bool root = at == 2 && path[1] == L':';
    // "C:\a.png" has at 2 and keeps three characters, "C:\"; "C:\pics\a.png" has at 7 and gives
    // "C:\pics".
    return path.substr(0, root ? at + 1 : at);
}

std::wstring_view FileNameOf(std::wstring_view path) {
    const size_t at = LastDelimiter(path);
    return at == std::wstring_view::npos ? path : path.substr(at + 1);
}

SaveNoticeText ComposeSaveNotice(const UiTexts& texts, std::wstring_view path, bool copied,
                                 size_t textLimit) {
    SaveNoticeText notice{texts.savedNoticeTitle, std::wstring(FileNameOf(path))};
    const std::wstring copiedLine = copied ? L"\n" + std::wstring(texts.savedNoticeCopied) : L"";
    const std::wstring folderLine =
        L"\n" + std::wstring(texts.savedNoticeFolder) + std::wstring(FolderOf(path));
    // The clipboard line is counted before it is added, so the folder is what gives way. With a
    // limit of 255, a name of 20 and a clipboard line of 30 leave 205 for the folder line.
    if (notice.text.size() + folderLine.size() + copiedLine.size() <= textLimit)
        notice.text += folderLine;
    notice.text += copiedLine;
    return notice;
}

std::wstring TrayHintWithPicture(const UiTexts& texts, std::wstring_view path, size_t hintLimit) {
    std::wstring hint = std::wstring(texts.trayHint) + L"\n" + std::wstring(FileNameOf(path));
    if (hint.size() > hintLimit)
        hint.resize(hintLimit);
    return hint;
}

}  // namespace quirtle
