#pragma once

#include <QObject>
#include <QStringList>

class QQuickItem;

// Test mode only (MORIVANE_TEST_MODE): the texts on show in the gallery
// window, offered on the session bus so that a test driving the program from
// outside reads what a person reads there, in the interface's language.
class ShownTexts : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.corvalisstudio.Morivane.ShownTexts")

public:
    static constexpr auto kPath = "/com/corvalisstudio/Morivane/ShownTexts";

    // Registers on the session bus; false when it could not.
    bool offer();

    // Every text item under `root` that shows: visible, not transparent, and
    // within the window.
    static QStringList of(QQuickItem *root);

public Q_SLOTS:
    Q_SCRIPTABLE QStringList Gallery() const;
};
