#pragma once
// A full disk for this process while it lives: no file it writes may grow past a given size
// (RLIMIT_FSIZE, which binds root too), and the signal the limit raises is ignored, so a write
// comes back short and the next one fails. Root or not, terminal or not, no mount is needed.
#include <cstdint>

#include <signal.h>
#include <sys/resource.h>

namespace zq::test {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit limit_before_{};
    struct sigaction signal_before_ {};
};

} // namespace zq::test
