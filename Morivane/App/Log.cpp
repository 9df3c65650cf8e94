/*
 * Defines the application's logging categories, one for each area, so that Qt's logging rules can
 * turn each on or off separately.
 */
#include "App/Log.h"

Q_LOGGING_CATEGORY(lcApp, "com.corvalisstudio.Morivane.app")
Q_LOGGING_CATEGORY(lcCatalog, "com.corvalisstudio.Morivane.catalogue")
Q_LOGGING_CATEGORY(lcFond, "com.corvalisstudio.Morivane.fond")
Q_LOGGING_CATEGORY(lcMeteo, "com.corvalisstudio.Morivane.météo")
Q_LOGGING_CATEGORY(lcRotation, "com.corvalisstudio.Morivane.rotation")
Q_LOGGING_CATEGORY(lcSon, "com.corvalisstudio.Morivane.son")
Q_LOGGING_CATEGORY(lcHotkeys, "com.corvalisstudio.Morivane.hotkeys")
Q_LOGGING_CATEGORY(lcBridge, "com.corvalisstudio.Morivane.widget")
