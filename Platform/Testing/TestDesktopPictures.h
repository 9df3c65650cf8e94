#pragma once

#include "DesktopPictures.h"

#include <QHash>
#include <QMutex>

namespace Platform::Testing {

// Remembers the picture of each display by its name, records every set and
// refuses displays that a test names.
class TestDesktopPictures : public DesktopPictures
{
public:
    struct SetCall
    {
        QUrl file;
        QString display;
        friend bool operator==(const SetCall &, const SetCall &) = default;
    };

    std::optional<QUrl> currentPicture(const DisplayInfo &display) override
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_current.constFind(display.name);
        if (it == m_current.cend())
            return std::nullopt;
        return *it;
    }

    bool setPicture(const QUrl &file, const DisplayInfo &display, QString *error) override
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append({file, display.name});
        if (const auto it = m_refusals.constFind(display.name); it != m_refusals.cend()) {
            if (error)
                *error = *it;
            return false;
        }
        m_current.insert(display.name, file);
        return true;
    }

    QStringList systemPictureFolders() const override { return m_folders; }

    void setCurrent(const QString &display, const QUrl &file)
    {
        QMutexLocker lock(&m_mutex);
        m_current.insert(display, file);
    }
    void refuse(const QString &display, const QString &reason)
    {
        QMutexLocker lock(&m_mutex);
        m_refusals.insert(display, reason);
    }
    void setSystemPictureFolders(QStringList folders) { m_folders = std::move(folders); }

    QList<SetCall> calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

private:
    mutable QMutex m_mutex;
    QHash<QString, QUrl> m_current;
    QHash<QString, QString> m_refusals;
    QList<SetCall> m_calls;
    QStringList m_folders;
};

} // namespace Platform::Testing
