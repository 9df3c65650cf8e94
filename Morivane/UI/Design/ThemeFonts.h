/*
 * Offers fonts to QML by role, each role's getter calling `font` with a fixed size and weight.
 * Some properties share a getter, so changing `chip` also changes `label` and `kicker`. A font is
 * built anew at each read, and the properties are CONSTANT, so QML is never told of a change.
 */
#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The font tokens: the desktop's interface font at fixed sizes (in
// device-independent pixels, the unit of every length of the interface).
class ThemeFonts : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QFont pageTitle READ pageTitle CONSTANT)
    Q_PROPERTY(QFont hero READ pageTitle CONSTANT)
    Q_PROPERTY(QFont title READ title CONSTANT)
    Q_PROPERTY(QFont rowTitle READ rowTitle CONSTANT)
    Q_PROPERTY(QFont section READ rowTitle CONSTANT)
    Q_PROPERTY(QFont body READ body CONSTANT)
    Q_PROPERTY(QFont note READ body CONSTANT)
    Q_PROPERTY(QFont pill READ pill CONSTANT)
    Q_PROPERTY(QFont pillChosen READ pillChosen CONSTANT)
    Q_PROPERTY(QFont tileTitle READ tileTitle CONSTANT)
    Q_PROPERTY(QFont meta READ meta CONSTANT)
    Q_PROPERTY(QFont caption READ meta CONSTANT)
    Q_PROPERTY(QFont label READ chip CONSTANT)
    Q_PROPERTY(QFont chip READ chip CONSTANT)
    Q_PROPERTY(QFont kicker READ chip CONSTANT)

public:
    explicit ThemeFonts(QFont interfaceFont, QObject *parent = nullptr);

    // The interface font at `pixels`, in `weight`.
    Q_INVOKABLE QFont font(int pixels, int weight = QFont::Normal) const;

    QFont pageTitle() const { return font(28, QFont::Bold); }
    QFont title() const { return font(22, QFont::DemiBold); }
    QFont rowTitle() const { return font(17, QFont::Bold); }
    QFont body() const { return font(13); }
    // The pill and its chosen form share one size and differ in weight alone, so choosing a pill
    // leaves the pixel size of its text as it was.
    QFont pill() const { return font(13, QFont::Medium); }
    QFont pillChosen() const { return font(13, QFont::DemiBold); }
    QFont tileTitle() const { return font(12, QFont::DemiBold); }
    QFont meta() const { return font(12); }
    QFont chip() const { return font(11, QFont::DemiBold); }

private:
    // Set in the constructor and nowhere else, which is what allows the properties above to be
    // CONSTANT.
    QFont m_interface;
};
