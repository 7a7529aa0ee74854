#pragma once
// The error type of the whole program: a failure carries the message the user will read.
// Messages are text in the system's ANSI code page (paths in them are stored that way).
#include <exception>
#include <string>

namespace quirtle {

class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

  private:
    std::string message_;
};

// Input/output failure identified by a system error code (folder creation).
class EInOutError : public Exception {
  public:
    EInOutError(int code, std::string message) : Exception(std::move(message)), code_(code) {}
    int Code() const noexcept { return code_; }

  private:
    int code_;
};

// A file could not be created: "Cannot create file "<path>". <system text>".
class EFCreateError : public Exception {
    using Exception::Exception;
};

// A complete file could not be given its name: "The picture is complete in "<path>" but could
// not be named "<name>". <system text>". The file stays where it is.
class EFRenameError : public Exception {
    using Exception::Exception;
};

// A write did not take all its bytes: "Stream write error".
class EWriteError : public Exception {
  public:
    EWriteError() : Exception("Stream write error") {}
};

// A settings value could not be written: "Unable to write to <path>".
class EIniFileException : public Exception {
    using Exception::Exception;
};

// The text of the application's default error box: the message, with "." appended when its
// last character sorts after ".".
std::string ErrorBoxText(const std::string& message);

}  // namespace quirtle
