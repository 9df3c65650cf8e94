#pragma once

#include <QObject>

class QSocketNotifier;

namespace Platform {

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the main thread, so
// that the application can leave its event loop and shut down cleanly.
class UnixSignals : public QObject
{
    Q_OBJECT
public:
    explicit UnixSignals(QObject *parent = nullptr);
    ~UnixSignals() override;

    // Catches the signals from now on, before an application object exists: a
    // termination asked for while the program starts is then told to the first
    // UnixSignals once the event loop runs, instead of killing the program.
    static void catchNow();

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace Platform
