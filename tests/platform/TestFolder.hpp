/*
 * Gives a test a folder of its own under the system's temporary directory, with small helpers for
 * writing and reading files in it.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bw::test {

// A scratch folder of the running test's own, emptied first and removed afterwards.
class TestFolder {
public:
    TestFolder() {
        // This is null when no test is running, so a TestFolder has to be made inside a test or
        // its fixture.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterised tests contain slashes, as in "HasKeyAndDeleteKey/Sqlite", which
        // would otherwise turn into nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test programs running side by side apart.
        path_ = std::filesystem::temp_directory_path() /
                ("bw-platform-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        // Taking an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still used it.
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    static std::vector<std::string> ReadLines(const std::filesystem::path& file) {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    std::filesystem::path path_;
};

}  // namespace bw::test
