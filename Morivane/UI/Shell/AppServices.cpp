/*
 * Stores the service pointers, the coordinator, the host and the menu for the getters, and deletes
 * none of them when it is destroyed.
 */
#include "UI/Shell/AppServices.h"

#include "UI/Shell/MenuModel.h"
#include "UI/Shell/SceneHost.h"
#include "UI/Shell/WindowCoordinator.h"

#include <QQmlEngine>

AppServices::AppServices(Services services, WindowCoordinator &coordinator, SceneHost &host, MenuModel *menu,
                         QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_coordinator(coordinator)
    , m_host(host)
    , m_menu(menu)
{
}

AppServices::~AppServices() = default;
