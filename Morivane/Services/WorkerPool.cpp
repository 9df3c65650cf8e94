/*
 * Builds one pool of at most four threads on the first call; it is never deleted.
 */
#include "Services/WorkerPool.h"

#include <QThreadPool>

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

} // namespace WorkerPool
