#pragma once

#include "Platform/FileManager.h"

#include <QDBusConnection>

namespace Platform {

// Asks the desktop's file manager over the session bus
// (org.freedesktop.FileManager1.ShowItems); when none answers there, opens
// the folder with xdg-open.
class LinuxFileManager : public FileManager
{
public:
    explicit LinuxFileManager(QDBusConnection sessionBus = QDBusConnection::sessionBus());

    QCoro::Task<bool> reveal(QString path) override;

private:
    QDBusConnection m_bus;
};

} // namespace Platform
