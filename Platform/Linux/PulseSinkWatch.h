#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>

struct pa_context;
struct pa_glib_mainloop;

namespace Platform {

// Watches the sound server's output devices through libpulse on the main
// thread's (glib) event loop, without ever waiting for the server: tells when
// the watched sink goes away or stops being the default one, or when the
// server itself is gone.
class PulseSinkWatch : public QObject
{
    Q_OBJECT
public:
    explicit PulseSinkWatch(QObject *parent = nullptr);
    ~PulseSinkWatch() override;

    // The sink a stream plays on, by name; empty watches nothing.
    void watch(const QByteArray &sink);
    // The server's default sink, empty when unknown.
    QByteArray defaultSink() const { return m_default; }
    // Asks the server for its default sink again; `settled` tells when it
    // answered or failed.
    void refresh();

Q_SIGNALS:
    void settled();
    // from the event loop, never from inside a libpulse call
    void sinkLost(const QByteArray &sink);

private:
    void connectToServer();
    void disconnectFromServer();
    void stateChanged();
    void event(int facilityAndType, quint32 index);
    void askDefaultSink();
    void defaultSinkIs(const QByteArray &name);
    void sinkSeen(quint32 index, const QByteArray &name);
    void lose();
    void settle();

    pa_glib_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    QByteArray m_sink;
    QByteArray m_default;
    bool m_settled = false;
    QHash<quint32, QByteArray> m_sinks;
};

} // namespace Platform
