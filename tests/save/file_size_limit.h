#pragma once
// POSIX only: a file-size limit that makes writes come up short the way a full disk does.
#include <sys/resource.h>

#include <csignal>

namespace quirtle::fixture {

// While alive, no file of this process can grow past `bytes`; the write that would cross the
// limit takes only what fits (SIGXFSZ is ignored so the write fails instead of killing us).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace quirtle::fixture
