// Linked into every program of a thread-sanitized build (cmake/Sanitize.cmake).
//
// Qt is not built with the sanitizer, and tools/tsan.supp has it ignore what
// Qt Core calls, its locks included. Three hand-offs between threads that Qt
// makes out of its sight are told to it here, so that what our code does on
// either side of them is checked as ordered.
//
// Waking a wait condition. QWaitCondition is Qt Core's own, as is the mutex
// it is used with: a thread that returns from wait() having been woken sees
// what the waking thread did before wakeOne() or wakeAll(). Its waits and
// wakes are replaced here by the same functions that first tell the
// sanitizer so; the other libraries' calls (Qt Quick's, Qt Multimedia's) and
// ours find these before Qt Core's. (Qt Core's calls to its own do not.)
//
// A future's end and exception (below): what a task did before it reported
// its exception or its end is seen by the thread that waited for the future
// and read them.
//
// Qt Quick's copy of the items into the scene graph. Each window is drawn on
// a render thread of its own; to copy the items' state into the scene graph
// (the items' updatePaintNode() and QQuickPaintedItem::paint()) the render
// thread runs while the interface thread waits for it. The interface thread
// asks for that copy (each frame, or for a grab of the window) by posting an
// event to the render thread under Qt Core's mutex, which the sanitizer
// cannot see. So the render thread takes over, as the copy starts
// (beforeSynchronizing), what the interface thread handed over before it
// asked: as it is about to ask for a frame (afterAnimating), and as each of
// its events starts (a grab is asked for from some event's handling). Every
// such point lies before the interface thread waits. The way back, the
// render thread waking the interface thread when the copy is done, is a
// wait condition (above). What the render thread does outside the copy,
// while the interface thread runs on, is still checked.
//
// It needs only Qt Core (the window's signals are found by name), so every
// program gets it, whether it shows a Qt Quick window or not.

#include <sanitizer/tsan_interface.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFutureInterface>
#include <QObject>
#include <QWaitCondition>

#include <dlfcn.h>

#include <cstdlib>

namespace {

// Qt Core's own function of that name
void *qtCore(const char *symbol)
{
    void *found = dlsym(RTLD_NEXT, symbol);
    if (!found)
        abort();
    return found;
}

template <typename Result, typename Object, typename... Arguments>
Result call(void *function, Object *object, Arguments... arguments)
{
    return reinterpret_cast<Result (*)(Object *, Arguments...)>(function)(object, arguments...);
}

// runs Qt Core's wait, then takes over what the waking thread handed over
template <typename... Arguments>
bool waitOn(void *real, QWaitCondition *condition, Arguments... arguments)
{
    const bool woken = call<bool>(real, condition, arguments...);
    __tsan_acquire(condition);
    return woken;
}

} // namespace

bool QWaitCondition::wait(QMutex *lockedMutex, QDeadlineTimer deadline)
{
    static void *const real = qtCore("_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    return waitOn(real, this, lockedMutex, deadline);
}

bool QWaitCondition::wait(QMutex *lockedMutex, unsigned long time)
{
    static void *const real = qtCore("_ZN14QWaitCondition4waitEP6QMutexm");
    return waitOn(real, this, lockedMutex, time);
}

bool QWaitCondition::wait(QReadWriteLock *lockedLock, QDeadlineTimer deadline)
{
    static void *const real = qtCore("_ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer");
    return waitOn(real, this, lockedLock, deadline);
}

bool QWaitCondition::wait(QReadWriteLock *lockedLock, unsigned long time)
{
    static void *const real = qtCore("_ZN14QWaitCondition4waitEP14QReadWriteLockm");
    return waitOn(real, this, lockedLock, time);
}

void QWaitCondition::wakeOne()
{
    static void *const real = qtCore("_ZN14QWaitCondition7wakeOneEv");
    __tsan_release(this);
    call<void>(real, this);
}

void QWaitCondition::wakeAll()
{
    static void *const real = qtCore("_ZN14QWaitCondition7wakeAllEv");
    __tsan_release(this);
    call<void>(real, this);
}

// A future's end and exception. A task reports its exception and its end
// to the future's shared state under Qt Core's lock, and the thread that
// waits for the future reads the exception as Qt Core throws it again (its
// results are read through Qt's inline templates, which the sanitizer sees).
// The shared state is known by its mutex.
void QFutureInterfaceBase::reportException(const QException &e)
{
    static void *const real = qtCore("_ZN20QFutureInterfaceBase15reportExceptionERK10QException");
    __tsan_release(&mutex());
    call<void>(real, this, &e);
}

void QFutureInterfaceBase::reportException(std::exception_ptr e)
{
    static void *const real = qtCore("_ZN20QFutureInterfaceBase15reportExceptionENSt15__exception_ptr13exception_ptrE");
    __tsan_release(&mutex());
    call<void>(real, this, &e);
}

void QFutureInterfaceBase::reportFinished()
{
    static void *const real = qtCore("_ZN20QFutureInterfaceBase14reportFinishedEv");
    __tsan_release(&mutex());
    call<void>(real, this);
}

namespace {

// runs Qt Core's wait, then takes over what the task handed over, whether
// the wait returns or throws the task's exception
template <typename... Arguments>
void waitForFuture(void *real, QFutureInterfaceBase *future, Arguments... arguments)
{
    try {
        call<void>(real, future, arguments...);
    } catch (...) {
        __tsan_acquire(&future->mutex());
        throw;
    }
    __tsan_acquire(&future->mutex());
}

} // namespace

void QFutureInterfaceBase::waitForFinished()
{
    static void *const real = qtCore("_ZN20QFutureInterfaceBase15waitForFinishedEv");
    waitForFuture(real, this);
}

void QFutureInterfaceBase::waitForResult(int resultIndex)
{
    static void *const real = qtCore("_ZN20QFutureInterfaceBase13waitForResultEi");
    waitForFuture(real, this, resultIndex);
}

void QFutureInterfaceBase::rethrowPossibleException()
{
    static void *const real = qtCore("_ZN20QFutureInterfaceBase24rethrowPossibleExceptionEv");
    waitForFuture(real, this);
}

namespace {

char toRenderThread;

class SceneGraphCopy final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // the application's filters see the events of the main thread only
        __tsan_release(&toRenderThread);
        if (event->type() == QEvent::Show && watched->inherits("QQuickWindow")) {
            const auto direct = Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection);
            connect(watched, SIGNAL(afterAnimating()), this, SLOT(interfaceWaits()), direct);
            connect(watched, SIGNAL(beforeSynchronizing()), this, SLOT(copyStarts()), direct);
        }
        return false;
    }

public slots:
    // the interface thread, about to ask for the copy and wait
    void interfaceWaits() { __tsan_release(&toRenderThread); }
    // the render thread, the interface thread waiting
    void copyStarts() { __tsan_acquire(&toRenderThread); }
};

void watchWindows()
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new SceneGraphCopy(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchWindows)

#include "QtHandOffs.moc"
