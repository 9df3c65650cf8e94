/*
 * Builds and tears down the surroundings that QML components need in a test, and gives tests the
 * tools to load, search, evaluate and photograph them. The constructor makes the appearance and
 * theme first, publishes the theme and the interface clock through their static provide() calls,
 * and only then creates the engine and window that use them; the destructor goes the other way.
 * load() hands its root item to the window, and child(), evaluate() and grab() work on what it put
 * there.
 */
#include "DesignFixture.h"

#include "Foundation/Defaults.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include "Await.h"

// A statically linked QML module is left out of the program unless something refers to its plugin;
// this line does, so that the import in load() resolves.
Q_IMPORT_QML_PLUGIN(Morivane_UIPlugin)

DesignSetup::DesignSetup()
{
    appearance = std::make_unique<Appearance>(Defaults::standard(), desktop, motion);
    theme = std::make_unique<Theme>(*appearance, QGuiApplication::font());
    Theme::provide(theme.get());
    interfaceClock = std::make_unique<InterfaceClock>(clock);
    InterfaceClock::provide(interfaceClock.get());
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    window = std::make_unique<QQuickWindow>();
}

DesignSetup::~DesignSetup()
{
    // The window goes first because its items belong to the engine's world. The provided pointers
    // are cleared while the theme and clock still exist, since the members themselves are
    // destroyed only after this body.
    window.reset();
    engine.reset();
    Theme::provide(nullptr);
    InterfaceClock::provide(nullptr);
}

QQuickItem *DesignSetup::load(const QString &qml, QSize windowSize)
{
    QQmlComponent component(engine.get());
    // Three import lines are put in front, so line numbers in error messages count three more than
    // in the snippet. The URL only serves as a base address; the text comes from memory.
    component.setData(QStringLiteral("import QtQuick\nimport QtQuick.Layouts\nimport Morivane.UI\n").toUtf8() + qml.toUtf8(),
                      QUrl(QStringLiteral("file:///test/Loaded.qml")));
    auto *object = component.create();
    EXPECT_NE(object, nullptr) << component.errorString().toStdString();
    auto *item = qobject_cast<QQuickItem *>(object);
    // Covers both a failed creation, where deleting null does nothing, and a root that is not a
    // visual item.
    if (!item) {
        delete object;
        return nullptr;
    }
    window->resize(windowSize);
    // owned by the window's content: a root the garbage collector may take
    // (when a large page makes it run) would go with its properties
    item->setParent(window->contentItem());
    // The parent set above decides the lifetime; this one puts the item into the scene, so that it
    // is drawn and receives events.
    item->setParentItem(window->contentItem());
    // the pointer starts outside every component
    QCursor::setPos(window->position() + QPoint(windowSize.width() + 50, windowSize.height() + 50));
    window->show();
    EXPECT_TRUE(waitUntil([&] { return window->isExposed(); }));
    spin(std::chrono::milliseconds(30));
    return item;
}

QQuickItem *DesignSetup::child(QQuickItem *root, const QString &objectName)
{
    // Searches depth first through the visual children, starting with the root itself. Names that
    // occur in several components need a narrower root, such as the row that holds the wanted
    // slider.
    if (root->objectName() == objectName)
        return root;
    for (auto *c : root->childItems())
        if (auto *found = child(c, objectName))
            return found;
    return nullptr;
}

QVariant DesignSetup::evaluate(QObject *object, const QString &expression)
{
    // Uses the context the object was created in, so ids and attached properties such as
    // Accessible resolve as they would in its own QML.
    QQmlExpression e(qmlContext(object), object, expression);
    const auto value = e.evaluate();
    EXPECT_FALSE(e.hasError()) << e.error().toString().toStdString();
    return value;
}

QImage DesignSetup::grab()
{
    return window->grabWindow();
}

void DesignSetup::setAppearance(const QString &value)
{
    Defaults::standard().set(Appearance::settingKey, value);
    // the colours have come to the new scheme
    const double target = appearance->isLight() ? 1 : 0;
    // Lightness is compared exactly, so the wait ends when the colour transition is over and not
    // somewhere in the middle of it.
    EXPECT_TRUE(waitUntil([&] { return theme->colors()->lightness() == target; }));
}

bool near(QColor a, QColor b, int tolerance)
{
    // Alpha counts like the other channels. With a tolerance of 3, 128 matches 131 but not 132.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

QString DesignSetup::writeSkyPicture(const QString &path)
{
    QImage image(1600, 900, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 900);
    // The warm stop lies at 0.6 × 900 = 540, and the sun drawn below covers 470 to 650, so it sits
    // across the brightest band.
    sky.setColorAt(0, QColor(0x2B, 0x3A, 0x67));
    sky.setColorAt(0.6, QColor(0xE0, 0x8E, 0x5A));
    sky.setColorAt(1, QColor(0x3A, 0x2A, 0x22));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(0xF5, 0xD7, 0x8E));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(800, 560), 90, 90);
    painter.end();
    EXPECT_TRUE(image.save(path, "JPG", 90));
    return path;
}
