#pragma once

#include "Platform/DesktopPictures.h"

#include "DesktopPictureMemory.h"

#include <QDBusConnection>
#include <QMutex>

namespace Platform {

// XFCE: the desktop's xfconf properties, per monitor and workspace
// (/backdrop/screen0/monitor<name>/workspace<N>/last-image), set through
// xfconf's D-Bus service; missing properties are created.
class XfceDesktopPictures : public DesktopPictures
{
public:
    explicit XfceDesktopPictures(QDBusConnection bus = QDBusConnection::sessionBus());

    std::optional<QUrl> currentPicture(const DisplayInfo &display) override;
    bool setPicture(const QUrl &file, const DisplayInfo &display, QString *error) override;
    QStringList systemPictureFolders() const override;

private:
    std::optional<QVariant> property(const QString &channel, const QString &name) const;
    bool setProperty(const QString &name, const QVariant &value, QString *error) const;
    QList<int> workspaces(const QString &monitorBase) const;
    // The workspace whose picture the desktop shows for the display.
    int shownWorkspace() const;

    QDBusConnection m_bus;
    QMutex m_mutex;
    DesktopPictureMemory m_memory;
};

} // namespace Platform
