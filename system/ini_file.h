#pragma once
// Settings files in the Windows INI format: sections of key=value lines, ANSI text.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quirtle {

// Reading and writing of values by section and key. Integer values are stored as text, so
// only text access is left to the storage; the integer rules are the same for every one.
class CustomIniFile {
  public:
    virtual ~CustomIniFile() = default;

    // The stored text; the default only when the key, its section or the file is absent (a key
    // present with an empty value gives the empty text).
    virtual std::string ReadString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) = 0;
    // Raises EIniFileException "Unable to write to <file>" when the value cannot be written,
    // also for a text with a line break or NUL, which one INI line cannot hold.
    virtual void WriteString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;

    // The stored text converted by TextToInteger, "0x"/"0X" at its front read as "$"; the
    // default when the key is absent or its text is no integer.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t defaultValue);
    // Writes the value as plain decimal text.
    void WriteInteger(const std::string& section, const std::string& key, int32_t value);
};

// Reads one value through a profile-style reader, which gives back the default it is handed when
// the key, its section or the file is absent. Two reads with two different defaults tell an
// absent key (nullopt) from every stored text, whatever the reader does to its default (the
// system strips trailing blanks from it); the second read happens only when the first gives
// back its own default.
std::optional<std::string> ReadPresentValue(
    const std::function<std::string(const char* defaultValue)>& readWithDefault);

// Windows only: an INI file read and written through the system's private-profile functions
// (GetPrivateProfileStringA, WritePrivateProfileStringA). Opening it touches no file; reading
// never creates one.
class TIniFile final : public CustomIniFile {
  public:
    explicit TIniFile(std::string fileName);
    ~TIniFile() override;
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    // Values are read into a buffer of 2048 characters, so at most 2047 come back.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) override;
    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override;

    const std::string& FileName() const { return fileName_; }

  private:
    std::string fileName_;
    bool written_ = false;
};

}  // namespace quirtle
