#include "Foundation/MemoryTrim.h"

#include <QCoreApplication>
#include <QTimer>

#include <malloc.h>

namespace MemoryTrim {

namespace {
bool pending = false;
// long enough for what was freed with a delay (a window's deleteLater, a
// picture still answered for a moment) to be gone too
constexpr int kDelayMs = 4000;
} // namespace

void soon()
{
    if (pending || !QCoreApplication::instance())
        return;
    pending = true;
    QTimer::singleShot(kDelayMs, QCoreApplication::instance(), [] {
        pending = false;
        ::malloc_trim(0);
    });
}

} // namespace MemoryTrim
