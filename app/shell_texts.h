#pragma once
// The application shell's names and addresses; the texts it shows are in language/.

namespace quirtle {

inline constexpr wchar_t kApplicationTitle[] = L"Quirtle by Durnavel";
inline constexpr wchar_t kMainFormCaption[] = L"Quirtle";
inline constexpr char kInstanceMutexName[] = "MAVO_Quirtle_Mutex";

// The maker's site; the home-page item opens its root with a referral query, and the last line
// of the About text shows it.
inline constexpr char kMakerSite[] = "https://durnavel.net";
inline constexpr wchar_t kMakerSiteWide[] = L"https://durnavel.net";
inline constexpr char kHomePageQuery[] = "/?ref=quirtle";

}  // namespace quirtle
