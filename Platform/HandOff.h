#pragma once

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace Platform {

// Qt hands work between threads (a pool's tasks, an object's queued calls)
// under locks inside its own libraries, which the thread sanitizer cannot
// see. A sanitized build tells it of such a hand-off itself: what a thread
// wrote before handOver(x) is seen by the thread that then calls takeOver(x).
// Elsewhere both are nothing.
inline void handOver([[maybe_unused]] void *what)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(what);
#endif
}

inline void takeOver([[maybe_unused]] void *what)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(what);
#endif
}

} // namespace Platform
