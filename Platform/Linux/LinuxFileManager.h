#pragma once

#include "Platform/FileManager.h"

#include <QDBusConnection>

namespace Platform {

// Asks the desktop's file manager over the session bus
// (org.freedesktop.FileManager1.ShowItems, ShowFolders); when none answers
// there, opens the folder with xdg-open.
class LinuxFileManager : public FileManager
{
public:
    explicit LinuxFileManager(QDBusConnection sessionBus = QDBusConnection::sessionBus());

    QCoro::Task<bool> reveal(QString path) override;
    QCoro::Task<bool> openFolder(QString path) override;

private:
    // Calls the file manager's `method` with the location; whether it answered.
    QCoro::Task<bool> show(QString method, QString absolute);

    QDBusConnection m_bus;
};

} // namespace Platform
