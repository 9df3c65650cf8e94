/*
 * Keeps pictures in memory, keyed by display name alone, so displays that share a name share one
 * entry. A set is logged, then checked against the refusals, and only then stored for
 * currentPicture() to return. Pictures seeded by the test skip both the log and the refusals.
 */
#pragma once

#include "DesktopPictures.h"

#include <QHash>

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

    QCoro::Task<std::optional<QUrl>> currentPicture(DisplayInfo display) override
    {
        const auto it = m_current.constFind(display.name);
        // A display neither set nor seeded gives nothing, unlike one that holds an empty QUrl.
        if (it == m_current.cend())
            co_return std::nullopt;
        co_return *it;
    }

    QCoro::Task<SetResult> setPicture(QUrl file, DisplayInfo display) override
    {
        m_calls.append({file, display.name});
        // A refusal keeps the earlier picture: with A current and B refused, currentPicture()
        // still answers A.
        if (const auto it = m_refusals.constFind(display.name); it != m_refusals.cend())
            co_return SetResult::refused(*it);
        m_current.insert(display.name, file);
        co_return SetResult::done();
    }

    QStringList systemPictureFolders() const override { return m_folders; }

    void setCurrent(const QString &display, const QUrl &file) { m_current.insert(display, file); }
    // Holds for all later sets on that display; a second call replaces the reason.
    void refuse(const QString &display, const QString &reason) { m_refusals.insert(display, reason); }
    void setSystemPictureFolders(QStringList folders) { m_folders = std::move(folders); }

    QList<SetCall> calls() const { return m_calls; }

private:
    QHash<QString, QUrl> m_current;
    QHash<QString, QString> m_refusals;
    QList<SetCall> m_calls;
    QStringList m_folders;
};

} // namespace Platform::Testing
