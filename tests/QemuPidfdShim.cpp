// SPDX-FileCopyrightText: The HOPSUMW developers
//
// SPDX-License-Identifier: MIT

// Preloaded into tst_AppExit when it runs under qemu-user. qemu 7.2's clone()
// rejects CLONE_PIDFD with EINVAL, but it passes waitid() straight to the
// host kernel, and Qt decides from waitid(P_PIDFD, ...) whether the kernel
// gives child processes as pidfds. The host's kernel says yes, every QProcess
// start then fails in clone(), and Qt has no second try. Answering that one
// question with ENOSYS, as a kernel without pidfds does, puts Qt on its plain
// fork() path, which qemu runs.
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <sys/syscall.h>

namespace {
constexpr long IdTypePidfd = 3;  // P_PIDFD in <sys/wait.h>, Linux 5.3 and later
using SyscallFunction = long (*)(long, ...);
}  // namespace

extern "C" long syscall(long number, ...)
{
    std::va_list arguments;
    va_start(arguments, number);
    long a[6];
    for (long& argument : a)
        argument = va_arg(arguments, long);
    va_end(arguments);
    if (number == SYS_waitid && a[0] == IdTypePidfd) {
        errno = ENOSYS;
        return -1;
    }
    static const auto next = reinterpret_cast<SyscallFunction>(dlsym(RTLD_NEXT, "syscall"));
    return next(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}
