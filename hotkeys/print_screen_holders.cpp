#include "hotkeys/print_screen_holders.h"

#include <algorithm>
#include <string_view>

namespace quirtle {

namespace {

// OneDrive takes PrintScreen and Alt+PrintScreen for its screenshot saving, Dropbox
// Ctrl+PrintScreen as well; both have been seen holding them with that saving switched off.
constexpr PrintScreenHolder kHolders[] = {
    {L"OneDrive.exe", L"OneDrive", &UiTexts::oneDriveScreenshotSetting},
    {L"Dropbox.exe", L"Dropbox", &UiTexts::dropboxScreenshotSetting},
};

wchar_t AsciiLower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool SameName(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return AsciiLower(x) == AsciiLower(y); });
}

void ReplaceAll(std::wstring& text, std::wstring_view marker, std::wstring_view value) {
    for (size_t at = text.find(marker); at != std::wstring::npos;
         at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}

}  // namespace

std::span<const PrintScreenHolder> KnownPrintScreenHolders() {
    return kHolders;
}

const PrintScreenHolder* FindPrintScreenHolder(const std::vector<std::wstring>& runningImages) {
    for (const PrintScreenHolder& holder : kHolders) {
        if (std::any_of(runningImages.begin(), runningImages.end(), [&](const std::wstring& image) {
                return SameName(image, holder.imageName);
            }))
            return &holder;
    }
    return nullptr;
}

std::wstring PrintScreenHolderNotice(const UiTexts& texts, const PrintScreenHolder& holder) {
    std::wstring text = texts.printScreenHolderText;
    ReplaceAll(text, L"{program}", holder.program);
    ReplaceAll(text, L"{setting}", texts.*holder.setting);
    return text;
}

}  // namespace quirtle
