// A folder of a test's own under the system's temporary folder, named after
// the process and the test so that tests run side by side never share one,
// made empty and removed with everything in it when it goes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& kind)
        : path_(std::filesystem::temp_directory_path() /
                ("tessaly-" + kind + "-" + std::to_string(::getpid()) + "-" + TestName())) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    static std::string TestName() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return test != nullptr ? test->name() : "none";
    }
    std::filesystem::path path_;
};
