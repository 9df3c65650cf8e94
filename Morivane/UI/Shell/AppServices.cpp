#include "UI/Shell/AppServices.h"

#include "UI/Shell/MenuModel.h"
#include "UI/Shell/SceneHost.h"
#include "UI/Shell/WindowCoordinator.h"

#include <QQmlEngine>

namespace {
AppServices *g_provided = nullptr;
}

AppServices::AppServices(Services services, WindowCoordinator &coordinator, SceneHost &host, MenuModel *menu,
                         QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_coordinator(coordinator)
    , m_host(host)
    , m_menu(menu)
{
}

AppServices::~AppServices()
{
    if (g_provided == this)
        g_provided = nullptr;
}

void AppServices::provide(AppServices *services)
{
    g_provided = services;
}

AppServices *AppServices::create(QQmlEngine *, QJSEngine *)
{
    if (!g_provided)
        qFatal("the interface was loaded before its services were provided");
    QJSEngine::setObjectOwnership(g_provided, QJSEngine::CppOwnership);
    return g_provided;
}
