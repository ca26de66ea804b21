/*
 * Forks a child with pipes on its standard output and error and gathers what arrives in m_result.
 * Fork returns true in the child and false in the parent, where m_pid tells success from failure.
 * Start then runs a program in the child, while RunInChild calls a function there. WaitForOutput
 * and WaitForError read while the child runs; Wait drains the pipes, reaps the child and resets
 * m_pid, so the destructor does not kill or reap it a second time.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

void ApplyOptions(const ChildOptions& options) {
    if (options.hideDialogs) setenv("PATH", "/nonexistent/zintaro-test-path", 1);
    if (options.noCoreDump) {
        rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);
    }
    // Applied last, so an entry for PATH here overrides the one that hideDialogs set.
    for (const auto& [name, value] : options.env) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}
}  // namespace

bool ChildProcess::Fork(const ChildOptions& options) {
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0) return false;
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return false;
    }
    // Text still buffered in stdio would be copied by the fork and could be written by both
    // processes.
    std::fflush(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
        ApplyOptions(options);
        return true;
    }
    // The parent drops its write ends, since a read reports end of file only once no process holds
    // one open.
    close(outPipe[1]);
    close(errPipe[1]);
    m_outFd = outPipe[0];
    m_errFd = errPipe[0];
    m_result = ChildResult();
    return false;
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const ChildOptions& options) {
    if (Fork(options)) {
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. Start still returns true in the parent, and the failure
        // shows up as exit code 126. _exit skips the exit handlers and stdio buffers inherited
        // from the parent.
        _exit(126);
    }
    return m_pid > 0;
}

ChildProcess::~ChildProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_outFd >= 0) close(m_outFd);
    if (m_errFd >= 0) close(m_errFd);
}

bool ChildProcess::ReadFor(int timeoutMs) {
    int* fds[2] = {&m_outFd, &m_errFd};
    std::string* targets[2] = {&m_result.out, &m_result.err};
    // poll ignores entries with a negative descriptor, so a pipe closed earlier needs no special
    // case.
    pollfd polls[2] = {{m_outFd, POLLIN, 0}, {m_errFd, POLLIN, 0}};
    if (m_outFd < 0 && m_errFd < 0) return false;
    if (poll(polls, 2, timeoutMs) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (*fds[i] < 0 || (polls[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            char buffer[4096];
            ssize_t count = read(*fds[i], buffer, sizeof buffer);
            // A count of 0 is end of file and closes the pipe, as does an error; EINTR leaves it
            // open for the next call.
            if (count > 0) {
                targets[i]->append(buffer, static_cast<size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                close(*fds[i]);
                *fds[i] = -1;
            }
        }
    }
    return m_outFd >= 0 || m_errFd >= 0;
}

bool ChildProcess::WaitForOutput(const std::string& text, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_result.out.find(text) == std::string::npos) {
        // Reads in slices of at most 50 ms so the deadline is checked often. The last read may
        // have brought the text, hence the second search before giving up.
        if (Clock::now() >= deadline || !ReadFor(50)) return m_result.out.find(text) != std::string::npos;
    }
    return true;
}

bool ChildProcess::WaitForError(const std::string& text, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_result.err.find(text) == std::string::npos) {
        if (Clock::now() >= deadline || !ReadFor(50)) return m_result.err.find(text) != std::string::npos;
    }
    return true;
}

void ChildProcess::Signal(int signalNumber) {
    if (m_pid > 0) kill(m_pid, signalNumber);
}

ChildResult ChildProcess::Wait(int timeoutSeconds) {
    auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    // Runs until both pipes are closed, not until the child ends; reading all the while keeps the
    // child from blocking on a full pipe.
    while (ReadFor(100)) {
        if (Clock::now() >= deadline) {
            m_result.timedOut = true;
            kill(m_pid, SIGKILL);
            break;
        }
    }
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    if (WIFEXITED(status)) {
        m_result.exited = true;
        m_result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        m_result.signaled = true;
        m_result.signalNumber = WTERMSIG(status);
    }
    return m_result;
}

ChildResult RunInChild(const std::function<void()>& body, const ChildOptions& options) {
    ChildProcess child;
    if (child.Fork(options)) {
        body();
        std::fflush(nullptr);
        // _exit flushes nothing, hence the fflush before it; it also keeps the child from
        // returning into the parent's test code.
        _exit(0);
    }
    if (child.m_pid < 0) return ChildResult();
    return child.Wait(options.timeoutSeconds);
}
