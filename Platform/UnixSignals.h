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

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace Platform
