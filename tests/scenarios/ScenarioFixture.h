#pragma once
// The program run as a whole, as a person runs it: every scenario test gets its own folder,
// writes its files there, runs the game and reads back what the game wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace KQ::Test {

class ScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("blockyard-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(dir_);
    }

    /// Writes a file into the test's folder.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::filesystem::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    /// Runs the game with `args` (stderr joined to stdout); returns its exit status (-1 when it
    /// did not exit normally), what it printed in `output`.
    static int RunGame(const std::string& args, std::string& output) {
        const std::string cmd = std::string(BLOCKYARD_EXE) + " " + args + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return -1;
        char buf[512];
        output.clear();
        while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
        const int st = ::pclose(p);
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

    /// A JSON file the game wrote (a name in the test's folder, or a whole path).
    nlohmann::json ReadJson(const std::filesystem::path& file) {
        std::ifstream f(file.is_absolute() ? file : dir_ / file);
        EXPECT_TRUE(f) << file;
        return f ? nlohmann::json::parse(f) : nlohmann::json();
    }

    std::filesystem::path dir_;
};

}  // namespace KQ::Test
