// Loaded into a program under test (LD_PRELOAD): reports on standard error
// every mutex destroyed while another thread holds it, the case in which
// that thread's unlock writes into freed memory.

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>

// Stands in for the C library's for the whole program, the GL driver included.
extern "C" int pthread_mutex_destroy(pthread_mutex_t* mutex) {  // NOLINT(readability-identifier-naming)
    using Destroy = int (*)(pthread_mutex_t*);
    static Destroy real = reinterpret_cast<Destroy>(dlsym(RTLD_NEXT, "pthread_mutex_destroy"));
    const int owner = mutex->__data.__owner;
    if (mutex->__data.__lock != 0 && owner != 0 && owner != gettid()) {
        char line[96];
        const int length = std::snprintf(line, sizeof line, "lock probe: a mutex held by thread %d destroyed\n", owner);
        if (length > 0) (void)!write(STDERR_FILENO, line, static_cast<size_t>(length));
    }
    return real(mutex);
}
