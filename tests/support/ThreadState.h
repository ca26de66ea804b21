#pragma once
// A thread's scheduler state from /proc, for tests that must know that a
// thread of their own process sleeps in a call rather than spins.

#include <sys/types.h>

// The calling thread's id for ThreadState.
pid_t CurrentThreadId();
// 'R' running or runnable, 'S' asleep in a call (a read, a lock, a
// condition), ...; '?' when it cannot be read.
char ThreadState(pid_t tid);
// The number of the system call the thread is in (SYS_read, SYS_futex, ...);
// -1 while it runs in user space or when it cannot be read.
long ThreadSyscall(pid_t tid);
