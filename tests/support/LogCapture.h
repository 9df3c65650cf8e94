/*
 * Diverts matching Qt log messages into a list that a test can count, and puts the former handler
 * back on destruction. Qt takes a plain function pointer, so the handler reaches the capture
 * through static members; two captures must therefore not overlap.
 */
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>

// The messages of one log category ("com.corvalisstudio.Morivane.<name>")
// while the capture lives; the others go where they went.
class LogCapture
{
public:
    explicit LogCapture(const QByteArray &name)
    {
        // Compared with the end of the category: "Audio" takes whatever ends in "Morivane.Audio".
        s_suffix = "Morivane." + name;
        s_lines = &m_lines;
        s_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (s_lines && QByteArray(context.category).endsWith(s_suffix))
                s_lines->append(text);
            else if (s_previous)
                s_previous(type, context, text);
        });
    }
    ~LogCapture()
    {
        // The handler goes back before the list it fills is let go.
        qInstallMessageHandler(s_previous);
        s_lines = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Counts messages equal to `text` as a whole, not those containing it.
    int count(const QString &text) const { return int(m_lines.count(text)); }
    int countStartingWith(const QString &text) const
    {
        return int(std::count_if(m_lines.begin(), m_lines.end(), [&](const QString &l) { return l.startsWith(text); }));
    }
    QStringList lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    inline static QStringList *s_lines = nullptr;
    inline static QByteArray s_suffix;
    inline static QtMessageHandler s_previous = nullptr;
    QStringList m_lines;
};
