// Linked into every program of a thread-sanitized build (cmake/Sanitize.cmake).
//
// QProcess starts a program with clone(CLONE_VM | CLONE_VFORK): the child
// runs in the parent's memory until it executes the program. The thread
// sanitizer's own clone() takes such a child for a forked process and, from
// inside it, marks the runtime's state (shared with the parent, since the
// memory is) as that of a process forked while several threads ran. From
// then on the parent itself refuses to start a thread ("starting new threads
// after multi-threaded fork is not supported") and ends. This clone(),
// found before the sanitizer's, goes straight to the C library's: the parent
// stays suspended until the child has executed the program, and what the
// child runs in between (Qt's start-up of the child, inside Qt Core) is not
// instrumented.

#include <dlfcn.h>
#include <sys/types.h>

#include <cstdarg>
#include <cstdlib>

extern "C" int clone(int (*function)(void *), void *stack, int flags, void *argument, ...)
{
    va_list rest;
    va_start(rest, argument);
    pid_t *parentTid = va_arg(rest, pid_t *);
    void *tls = va_arg(rest, void *);
    pid_t *childTid = va_arg(rest, pid_t *);
    va_end(rest);
    using Clone = int (*)(int (*)(void *), void *, int, void *, ...);
    static const Clone libc = [] {
        void *library = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
        auto *found = library ? reinterpret_cast<Clone>(dlsym(library, "clone")) : nullptr;
        if (!found)
            abort();
        return found;
    }();
    return libc(function, stack, flags, argument, parentTid, tls, childTid);
}
