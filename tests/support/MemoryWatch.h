#pragma once

#include <QFile>
#include <QTimer>

// The growth of this process's resident memory while it lives, sampled every
// few milliseconds from the event loop: what a transfer held in memory.
class MemoryWatch
{
public:
    MemoryWatch()
        : m_start(resident())
    {
        m_peak = m_start;
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_peak = std::max(m_peak, resident()); });
        m_timer.start(5);
    }

    // The largest growth seen, in bytes.
    qint64 peakGrowth()
    {
        m_peak = std::max(m_peak, resident());
        return m_peak - m_start;
    }

    static qint64 resident()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const auto &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
        return 0;
    }

private:
    QTimer m_timer;
    qint64 m_start = 0;
    qint64 m_peak = 0;
};
