/*
 * Lowers the process's file size limit and ignores its signal for the object's lifetime, keeping
 * both old settings for the destructor to put back.
 */
#include "tests/support/file_size_limit.h"

#include <stdexcept>

namespace zq::test {

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    if (::getrlimit(RLIMIT_FSIZE, &limit_before_) != 0 ||
        ::sigaction(SIGXFSZ, &ignore, &signal_before_) != 0)
        throw std::runtime_error("cannot limit the size of files");
    rlimit limit = limit_before_;
    limit.rlim_cur = static_cast<rlim_t>(bytes); // the soft limit only, so it can be lifted again
    // A constructor that throws gets no destructor call, so the signal action is restored here.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        ::sigaction(SIGXFSZ, &signal_before_, nullptr);
        throw std::runtime_error("cannot limit the size of files");
    }
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &limit_before_);
    ::sigaction(SIGXFSZ, &signal_before_, nullptr);
}

} // namespace zq::test
