#pragma once
// The game as a child process whose log is read while it runs, so that a test can kill it at a
// moment the log names.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace KQ::Test {

struct ChildProcess {
    /// Starts the game with stderr on a pipe (stdout to /dev/null); returns the pid and the
    /// pipe's read end.
    static pid_t Spawn(const std::vector<std::string>& args, int& readFd) {
        int fds[2];
        if (::pipe(fds) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 2);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> argv;
            std::string exe = BLOCKYARD_EXE;
            argv.push_back(exe.data());
            std::vector<std::string> copy = args;
            for (std::string& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(exe.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        readFd = fds[0];
        return pid;
    }

    /// Reads what is there (waiting up to timeoutMs for something); false at the end of the output.
    static bool ReadLines(int fd, std::string& pending, std::vector<std::string>& out, int timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return true;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        pending.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            out.push_back(pending.substr(0, nl));
            pending.erase(0, nl + 1);
        }
        return true;
    }
};

}  // namespace KQ::Test
