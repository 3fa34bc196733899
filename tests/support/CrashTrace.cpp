// When a test program dies of a signal (an abort from a library, a bad access), the test runner
// only says "Subprocess aborted". This prints the signal, the running test and the call stack
// to standard error first, then dies of the same signal, so a failure seen once on a build
// machine can be read from its log. Handlers already installed (a sanitizer's) are left alone.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define LASTSHOT_HAVE_BACKTRACE 1
#endif

namespace {

void writeText(const char* s) {
    ssize_t ignored = ::write(STDERR_FILENO, s, std::strlen(s));
    (void)ignored;
}

void onFatalSignal(int sig) {
    writeText("\n*** fatal signal ");
    writeText(sig == SIGABRT   ? "SIGABRT"
              : sig == SIGSEGV ? "SIGSEGV"
              : sig == SIGBUS  ? "SIGBUS"
              : sig == SIGFPE  ? "SIGFPE"
                               : "SIGILL");
    // The test's name: gtest keeps it in memory already allocated, so reading it is safe
    // enough for a process that is about to die anyway.
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        writeText(" in ");
        writeText(info->test_suite_name());
        writeText(".");
        writeText(info->name());
    }
    writeText(" ***\n");
#ifdef LASTSHOT_HAVE_BACKTRACE
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, n, STDERR_FILENO);
#endif
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

[[maybe_unused]] const bool installed = [] {
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction current {};
        if (::sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction mine {};
        mine.sa_handler = onFatalSignal;
        sigemptyset(&mine.sa_mask);
        mine.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(sig, &mine, nullptr);
    }
    return true;
}();

} // namespace
