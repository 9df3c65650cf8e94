#pragma once

#include "UI/Splash/SplashTimeline.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class InterfaceClock;

// The splash picture's values at its time `t`: now minus `start` on the
// interface's clock at every `tick`, or the `frozen` time when one is set.
class SplashViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *clock READ clockObject WRITE setClockObject NOTIFY clockChanged)
    Q_PROPERTY(QDateTime start READ start WRITE setStart NOTIFY startChanged)
    // A number of seconds, or undefined: the picture moves.
    Q_PROPERTY(QVariant frozen READ frozenValue WRITE setFrozenValue NOTIFY frozenChanged)
    Q_PROPERTY(bool isFrozen READ isFrozen NOTIFY frozenChanged)
    Q_PROPERTY(double t READ t NOTIFY tChanged)
    Q_PROPERTY(QPointF sun READ sun NOTIFY tChanged)
    Q_PROPERTY(double daylight READ daylight NOTIFY tChanged)
    Q_PROPERTY(double titleSunlight READ titleSunlight NOTIFY tChanged)
    Q_PROPERTY(double night READ night NOTIFY tChanged)
    Q_PROPERTY(double lantern READ lantern NOTIFY tChanged)
    Q_PROPERTY(double lamp READ lamp NOTIFY tChanged)
    Q_PROPERTY(double exit READ exit NOTIFY tChanged)
    Q_PROPERTY(QColor ink READ ink NOTIFY tChanged)
    Q_PROPERTY(QColor legalInk READ legalInk NOTIFY tChanged)
    // The legal line fades in with the eighth letter.
    Q_PROPERTY(double legalOpacity READ legalOpacity NOTIFY tChanged)
    Q_PROPERTY(QString legal READ legal CONSTANT)

public:
    explicit SplashViewModel(QObject *parent = nullptr);

    QObject *clockObject() const;
    void setClockObject(QObject *clock);
    QDateTime start() const { return m_start; }
    void setStart(const QDateTime &start);
    QVariant frozenValue() const;
    void setFrozenValue(const QVariant &frozen);
    bool isFrozen() const { return m_frozen.has_value(); }

    double t() const { return m_t; }
    QPointF sun() const { return timeline().sun(); }
    double daylight() const { return timeline().daylight(); }
    double titleSunlight() const { return timeline().titleSunlight(); }
    double night() const { return timeline().night(); }
    double lantern() const { return timeline().lantern(); }
    double lamp() const { return timeline().lamp(); }
    double exit() const { return timeline().exit(); }
    QColor ink() const { return timeline().ink(); }
    QColor legalInk() const { return timeline().legalInk(); }
    double legalOpacity() const { return timeline().letter(7); }

    // "Morivane™ · ", the version, " · " and the rights notice; with no
    // version the two separators stand side by side.
    static QString legal(const QString &version);
    QString legal() const;

    // Reads the time again; nothing moves while frozen.
    Q_INVOKABLE void tick();

Q_SIGNALS:
    void clockChanged();
    void startChanged();
    void frozenChanged();
    void tChanged();

private:
    SplashTimeline timeline() const { return {m_t}; }
    void setT(double t);

    QPointer<InterfaceClock> m_clock;
    QDateTime m_start;
    std::optional<double> m_frozen;
    double m_t = 0;
};
