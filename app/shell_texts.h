#pragma once
// The fixed texts of the application shell, as the user reads them.

namespace quirtle {

inline constexpr wchar_t kApplicationTitle[] = L"Quirtle by Durnavel";
inline constexpr wchar_t kMainFormCaption[] = L"Quirtle";
inline constexpr wchar_t kTrayHint[] = L"Quirtle";
inline constexpr char kInstanceMutexName[] = "MAVO_Quirtle_Mutex";
inline constexpr wchar_t kAlreadyRunningText[] = L"Quirtle已有实例在运行了！";
inline constexpr wchar_t kAlreadyRunningCaption[] = L"错误";
inline constexpr wchar_t kAboutCaption[] = L"关于";
inline constexpr wchar_t kStartFailureText[] = L"Cannot create the program's window.";

// The maker's site; the home-page item opens its root with a referral query, and the last line
// of the About text shows it.
inline constexpr char kMakerSite[] = "https://durnavel.net";
inline constexpr wchar_t kMakerSiteWide[] = L"https://durnavel.net";
inline constexpr char kHomePageQuery[] = "/?ref=quirtle";

}  // namespace quirtle
