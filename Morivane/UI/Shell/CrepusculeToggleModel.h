#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class Appearance;

// The rules of the light/dark switch: the landscape shows night whenever
// the interface is dark, whatever the setting says; a click writes "light"
// or "dark" (never "system"); its help and accessible texts; the stars'
// places and rhythms.
class CrepusculeToggleModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *appearance READ appearanceObject WRITE setAppearanceObject NOTIFY appearanceChanged)
    Q_PROPERTY(bool clair READ clair WRITE setClair NOTIFY clairChanged)
    Q_PROPERTY(bool night READ night NOTIFY clairChanged)
    Q_PROPERTY(QString help READ help NOTIFY clairChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY clairChanged)
    // Six star places in the 132 × 56 landscape, from its top-left corner.
    Q_PROPERTY(QVariantList spots READ spots CONSTANT)

public:
    explicit CrepusculeToggleModel(QObject *parent = nullptr);

    QObject *appearanceObject() const;
    void setAppearanceObject(QObject *appearance);
    bool clair() const { return m_clair; }
    void setClair(bool clair);
    bool night() const { return !m_clair; }
    QString help() const;
    static QString accessibleName();
    QString accessibleValue() const;
    static QVariantList spots();

    // The value a click writes: "light" at night, else "dark".
    QString nextSetting() const { return night() ? QStringLiteral("light") : QStringLiteral("dark"); }
    // Writes it.
    Q_INVOKABLE void click();

    // Star i comes out after its delay and pulses at its beat (seconds).
    Q_INVOKABLE static double starDelay(int i) { return 0.35 + 0.05 * i; }
    Q_INVOKABLE static double starBeat(int i) { return 0.6 + 0.2 * (i % 3); }

Q_SIGNALS:
    void appearanceChanged();
    void clairChanged();

private:
    QPointer<Appearance> m_appearance;
    bool m_clair = false;
};
