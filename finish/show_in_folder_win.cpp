/*
 * Tries the most exact view first and falls back step by step: the file selected, the folder
 * alone, then a result that tells the caller nothing was opened. The disk is asked on each call,
 * since the file may have gone after it was saved.
 */
#include "finish/show_in_folder_win.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include "finish/save_notice_text.h"
#include "system/shell_owners_win.h"
#include "text/wide_text_win.h"

namespace quirtle {

namespace {

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

ShownInFolder ShowInFolder(const std::string& path) {
    const std::wstring file = AnsiToWide(path);
    if (IsFile(file)) {
        // With no child items, the one item list names the item to select in its parent folder.
        const unique_item_list item(ILCreateFromPathW(file.c_str()));
        if (item && SUCCEEDED(SHOpenFolderAndSelectItems(item.get(), 0, nullptr, 0)))
            return ShownInFolder::selected;
    }
    // Copied because the view does not end in the zero that the calls below need.
    const std::wstring folder(FolderOf(file));
    if (!IsFolder(folder))
        return ShownInFolder::folderGone;
    ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return ShownInFolder::folderAlone;
}

}  // namespace quirtle
