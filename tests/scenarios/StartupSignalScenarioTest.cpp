// A stop signal that arrives while the program is still starting up ends it cleanly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(StartupSignal, SigtermWhileStartingUpEndsInACleanExit) {
    const fs::path dir = fs::path(testing::TempDir()) / ("blockyard-sigterm-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string data = (dir / "data").string();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl(BLOCKYARD_EXE, BLOCKYARD_EXE, "--headless", "--data-dir", data.c_str(), "--seconds", "600",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // the store is opened before the sounds are synthesised: the signal lands in the middle of
    // start-up, well before the first frame
    const fs::path store = dir / "data" / "prefs.sqlite3";
    for (int i = 0; i < 20000 && !fs::exists(store); ++i) ::usleep(500);
    ASSERT_TRUE(fs::exists(store)) << "the game never opened its store";
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fs::remove_all(dir);
}

}  // namespace
