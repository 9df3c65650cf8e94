#pragma once

#include "Platform/DesktopPictures.h"

#include "DesktopPictureMemory.h"
#include "SerialCalls.h"

#include <QDBusConnection>

#include <chrono>

namespace Platform {

// XFCE: the desktop's xfconf properties, per monitor and workspace
// (/backdrop/screen0/monitor<name>/workspace<N>/last-image), set through
// xfconf's D-Bus service; missing properties are created.
class XfceDesktopPictures : public DesktopPictures
{
public:
    explicit XfceDesktopPictures(QDBusConnection bus = QDBusConnection::sessionBus());

    QCoro::Task<std::optional<QUrl>> currentPicture(DisplayInfo display) override;
    QCoro::Task<SetResult> setPicture(QUrl file, DisplayInfo display) override;
    QStringList systemPictureFolders() const override;

    // How long each call to xfconf may take (15 s unless a test says).
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    QCoro::Task<std::optional<QVariant>> property(QString channel, QString name) const;
    // Nothing when set, else the reason.
    QCoro::Task<std::optional<QString>> setProperty(QString name, QVariant value) const;
    QCoro::Task<QList<int>> workspaces(QString monitorBase) const;
    // The workspace whose picture the desktop shows for the display.
    QCoro::Task<int> shownWorkspace() const;

    QDBusConnection m_bus;
    std::chrono::milliseconds m_timeout{15000};
    SerialCalls m_calls;
    DesktopPictureMemory m_memory;
};

} // namespace Platform
