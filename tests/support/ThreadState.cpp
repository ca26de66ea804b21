#include "tests/support/ThreadState.h"

#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

pid_t CurrentThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

char ThreadState(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state follows the command name, which is in parentheses and may hold spaces.
    size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() ? line[end + 2] : '?';
}

long ThreadSyscall(pid_t tid) {
    std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    // "running" while in user space: nothing is read into number.
    if (!(file >> number)) return -1;
    return number;
}
