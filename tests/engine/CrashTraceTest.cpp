// Every test program prints the signal, the test and the stack when it dies of a signal.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

TEST(CrashTraceDeathTest, AnAbortNamesTheSignalAndTheRunningTest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::abort(), "fatal signal SIGABRT in CrashTraceDeathTest\\."
                               "AnAbortNamesTheSignalAndTheRunningTest");
}
