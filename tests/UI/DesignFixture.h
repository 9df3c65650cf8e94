#pragma once

#include "Services/System/Appearance.h"
#include "Platform/Testing/TestDesktopColorScheme.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestMotionPreference.h"
#include "UI/Design/InterfaceClock.h"
#include "UI/Design/Theme.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

// A theme over test doubles of the desktop, a QML engine that imports the
// module, and a window to put components in.
class DesignSetup
{
public:
    DesignSetup();
    virtual ~DesignSetup();

    // Builds `qml` (after "import QtQuick; import Morivane.UI") into the
    // window's content and returns its root item, shown and laid out.
    QQuickItem *load(const QString &qml, QSize windowSize = {400, 300});
    // The first item under `root` with that object name.
    static QQuickItem *child(QQuickItem *root, const QString &objectName);
    // Writes a 1600 × 900 evening sky with a low sun as a JPEG at `path`,
    // which it returns: the picture the sheets draw scenes with.
    static QString writeSkyPicture(const QString &path);
    // Evaluates a QML expression in the scope of `object`.
    static QVariant evaluate(QObject *object, const QString &expression);
    // The window's content as drawn now.
    QImage grab();

    void setAppearance(const QString &appearance);

    Platform::Testing::TestDesktopColorScheme desktop{false};
    Platform::Testing::TestMotionPreference motion{false};
    std::unique_ptr<Appearance> appearance;
    std::unique_ptr<Theme> theme;
    // the interface's motion stands still until the test moves this clock
    Platform::Testing::ManualClock clock{QDateTime(QDate(2024, 6, 21), QTime(12, 0), Qt::UTC)};
    std::unique_ptr<InterfaceClock> interfaceClock;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
};

class DesignFixture : public ::testing::Test, public DesignSetup
{
};

// The colour with each channel within `tolerance` of the other's.
bool near(QColor a, QColor b, int tolerance = 3);
