#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <optional>

#include <xcb/xcb.h>

class QSocketNotifier;

namespace Platform {

// Another program's window that one of ours lives in (a screen-saver host's):
// watched on a connection of our own for its size, its mapping and its end.
class X11HostWindow : public QObject
{
    Q_OBJECT
public:
    // The window id of "0x1a00007" or "27262983"; none for anything else.
    static std::optional<quint32> parseId(const QString &text);

    explicit X11HostWindow(quint32 window, QObject *parent = nullptr);
    ~X11HostWindow() override;

    // False when the window does not exist (or the display cannot be reached).
    bool isValid() const { return m_valid; }
    quint32 window() const { return m_window; }
    QSize size() const { return m_size; }
    bool isMapped() const { return m_mapped; }

Q_SIGNALS:
    void resized(QSize size);
    void mappedChanged(bool mapped);
    void gone();

private:
    void readEvents();

    xcb_connection_t *m_c = nullptr;
    quint32 m_window = 0;
    QSocketNotifier *m_notifier = nullptr;
    QSize m_size;
    bool m_mapped = false;
    bool m_valid = false;
};

} // namespace Platform
