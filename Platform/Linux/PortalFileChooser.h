#pragma once

#include "Platform/FileChooser.h"

#include <QDBusConnection>
#include <QObject>

namespace Platform {

// The desktop portal's file chooser ("org.freedesktop.portal.FileChooser"),
// which shows the desktop's own dialog in its language and look. Unavailable
// when no portal answers, or when it has no file chooser.
class PortalFileChooser : public QObject, public FileChooser
{
    Q_OBJECT
public:
    explicit PortalFileChooser(QDBusConnection bus, QObject *parent = nullptr);

    QCoro::Task<Answer> openFiles(Request request) override;

    // How long the portal may take to take the request (not to be answered).
    static constexpr int timeoutMs = 5000;

private:
    QDBusConnection m_bus;
    int m_requests = 0;
};

} // namespace Platform
