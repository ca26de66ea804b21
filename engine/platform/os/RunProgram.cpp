#include "engine/platform/os/RunProgram.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

int RunProgram(const char* const* argv, bool discardOutput) {
    // fork and exec rather than posix_spawn: glibc's spawn runs the child on a
    // small private stack that sanitizer builds cannot follow.
    pid_t pid = fork();
    if (pid < 0) return 127;
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        if (discardOutput) {
            int devNull = open("/dev/null", O_WRONLY);
            if (devNull >= 0) {
                dup2(devNull, STDOUT_FILENO);
                dup2(devNull, STDERR_FILENO);
                close(devNull);
            }
        }
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 127;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 127;
}
