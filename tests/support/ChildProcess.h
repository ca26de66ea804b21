#pragma once
// Runs code that ends the process (fatal errors, signals, the whole program)
// in a child, capturing its standard output and error.

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

struct ChildResult {
    bool exited = false;    // ended through exit()
    int exitCode = -1;      // when exited
    bool signaled = false;  // ended by a signal
    int signalNumber = 0;   // when signaled
    bool timedOut = false;  // killed after the time-out
    std::string out;
    std::string err;
};

struct ChildOptions {
    // Set (a value) or unset (nullopt) in the child before it runs.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    // Points PATH at nothing, so fatal errors cannot start a dialog program.
    bool hideDialogs = true;
    // A child that dies by a signal leaves no core file behind.
    bool noCoreDump = true;
    int timeoutSeconds = 60;
};

// Forks, runs body in the child and exits 0 when body returns.
ChildResult RunInChild(const std::function<void()>& body, const ChildOptions& options = ChildOptions());

// An outside program that the test talks to while it runs.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const std::vector<std::string>& argv, const ChildOptions& options = ChildOptions());
    // Reads until standard output holds text; false after timeoutMs.
    bool WaitForOutput(const std::string& text, int timeoutMs);
    // The same for standard error.
    bool WaitForError(const std::string& text, int timeoutMs);
    void Signal(int signalNumber);
    // Reads the rest of the output and reaps the child (killed after the time-out).
    ChildResult Wait(int timeoutSeconds = 60);
    const std::string& Output() const { return m_result.out; }

private:
    friend ChildResult RunInChild(const std::function<void()>&, const ChildOptions&);
    // Forks with the output pipes in place; true in the child.
    bool Fork(const ChildOptions& options);
    // Reads what arrives within timeoutMs; false once both pipes are closed.
    bool ReadFor(int timeoutMs);

    pid_t m_pid = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    ChildResult m_result;
};
