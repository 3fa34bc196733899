// A test fixture that gives each end-to-end test its own empty work folder for the game's
// store, log and screenshots; the folder stays behind when the test fails, for a look.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace e2e {

class RunFolder : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = (fs::temp_directory_path() / ("lastshot-e2e-" + std::string(info->test_suite_name()) +
                                            "-" + info->name() + "-" + std::to_string(::getpid())))
                  .string();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }
    std::string dir;
};

} // namespace e2e
