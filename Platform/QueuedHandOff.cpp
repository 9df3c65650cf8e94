#include "QueuedHandOff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>

namespace Platform {

namespace {

// One call on its way to the receiving thread: moved there before it is
// handed over, it runs the call when its event arrives there, then goes.
class Courier : public QObject
{
public:
    Courier(QObject *context, std::function<void()> call)
        : m_context(context)
        , m_call(std::move(call))
    {
    }

    bool event(QEvent *event) override
    {
        // before anything of this object is read on this thread
        takeOver(this);
        if (event->type() != QEvent::User)
            return QObject::event(event);
        if (m_context)
            m_call();
        delete this;
        return true;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_call;
};

} // namespace

void postTo(QObject *context, std::function<void()> call)
{
    if (!context)
        return;
    auto *courier = new Courier(context, std::move(call));
    courier->moveToThread(context->thread());
    // The event is made inside Qt Core: an application's event filters see
    // it before the courier and must read nothing the sanitizer takes for
    // ours, written before the hand-off.
    QEvent *event = QEvent(QEvent::User).clone();
    handOver(courier);
    QCoreApplication::postEvent(courier, event);
}

void handOverAtEnd(QThread &thread)
{
    // run on the thread itself, after the last of its event loop
    QObject::connect(&thread, &QThread::finished, &thread, [ended = &thread] { handOver(ended); }, Qt::DirectConnection);
}

} // namespace Platform
