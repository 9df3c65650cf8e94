/*
 * Builds each pool on first use and never deletes it: initialising a function's static is
 * thread-safe, and no destructor waits for unfinished work at exit.
 */
#include "Foundation/WorkerPool.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace WorkerPool {

QThreadPool &files()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setObjectName(QStringLiteral("fichiers"));
        p->setMaxThreadCount(4);
        return p;
    }();
    return *pool;
}

QThreadPool &images()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setObjectName(QStringLiteral("images"));
        // Half the ideal thread count, but at least two: 8 gives 4, and 1 gives 2.
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
        return p;
    }();
    return *pool;
}

} // namespace WorkerPool
