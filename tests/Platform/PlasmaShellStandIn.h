#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <QVariantMap>

#include <chrono>
#include <optional>

// Stands in for Plasma's shell on a test bus: the object /PlasmaShell of the
// service org.kde.plasmashell with the interface org.kde.PlasmaShell, as
// Plasma defines its wallpaper methods. It answers the screen script with
// its screens and records every wallpaper set.
struct PlasmaShellRecord
{
    struct Set
    {
        QString plugin;
        QVariantMap parameters;
        uint screen = 0;
    };

    QList<QRect> screens;                  // Plasma's numbering: index = screen number
    QHash<uint, QVariantMap> wallpapers;   // per screen: "wallpaperPlugin" and the plugin's settings
    QString refusal;                       // when set, setWallpaper answers this error
    std::chrono::milliseconds delay{0};    // how long the shell takes to answer each call
    QList<Set> sets;
    QStringList scripts;
    QMutex mutex;

    QVariantMap wallpaper(uint screen)
    {
        QMutexLocker lock(&mutex);
        return wallpapers.value(screen);
    }
};

class PlasmaShellStandInBase : public QObject
{
public:
    explicit PlasmaShellStandInBase(PlasmaShellRecord &record)
        : m_record(record)
    {
    }

protected:
    // With a delay set, answers the call being served that much later (a
    // busy shell) and tells the slot to return at once.
    bool answerLater(const QDBusContext &context, const QVariantList &values, const std::optional<QString> &refusal = {})
    {
        if (m_record.delay <= std::chrono::milliseconds(0))
            return false;
        context.setDelayedReply(true);
        auto reply = refusal ? context.message().createErrorReply(QDBusError::Failed, *refusal)
                             : context.message().createReply(values);
        QTimer::singleShot(m_record.delay, this, [bus = context.connection(), reply] { bus.send(reply); });
        return true;
    }

    QString runScript(const QString &script)
    {
        QMutexLocker lock(&m_record.mutex);
        m_record.scripts.append(script);
        if (!script.contains(QLatin1String("screenGeometry")))
            return {};
        QJsonArray screens;
        for (qsizetype i = 0; i < m_record.screens.size(); ++i) {
            const auto r = m_record.screens.at(i);
            screens.append(QJsonArray{int(i), r.x(), r.y(), r.width(), r.height()});
        }
        return QString::fromUtf8(QJsonDocument(screens).toJson(QJsonDocument::Compact)) + QLatin1Char('\n');
    }
    // Records a set; the refusal to answer instead, when the test wants one.
    std::optional<QString> set(const QString &plugin, const QVariantMap &parameters, uint screen)
    {
        QMutexLocker lock(&m_record.mutex);
        if (!m_record.refusal.isEmpty())
            return m_record.refusal;
        m_record.sets.append({plugin, parameters, screen});
        auto settings = parameters;
        settings.insert(QStringLiteral("wallpaperPlugin"), plugin);
        m_record.wallpapers.insert(screen, settings);
        return std::nullopt;
    }

    PlasmaShellRecord &m_record;
};

// Plasma 5.27 (Debian 12): parameters as a{sv}.
class PlasmaShellStandIn : public PlasmaShellStandInBase, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")
public:
    using PlasmaShellStandInBase::PlasmaShellStandInBase;

public Q_SLOTS:
    QString evaluateScript(const QString &script)
    {
        const auto output = runScript(script);
        return answerLater(*this, {output}) ? QString() : output;
    }
    void setWallpaper(const QString &wallpaperPlugin, const QVariantMap &parameters, uint screenNum)
    {
        const auto refusal = set(wallpaperPlugin, parameters, screenNum);
        if (!answerLater(*this, {}, refusal) && refusal)
            sendErrorReply(QDBusError::Failed, *refusal);
    }
    QVariantMap wallpaper(uint screenNum)
    {
        const auto settings = m_record.wallpaper(screenNum);
        return answerLater(*this, {settings}) ? QVariantMap() : settings;
    }
};

// Later Plasma: the same methods with the parameters as JSON text.
class PlasmaShellJsonStandIn : public PlasmaShellStandInBase, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")
public:
    using PlasmaShellStandInBase::PlasmaShellStandInBase;

public Q_SLOTS:
    QString evaluateScript(const QString &script)
    {
        const auto output = runScript(script);
        return answerLater(*this, {output}) ? QString() : output;
    }
    void setWallpaper(const QString &wallpaperPlugin, const QString &jsonParameters, uint screenNum)
    {
        const auto refusal = set(wallpaperPlugin, QJsonDocument::fromJson(jsonParameters.toUtf8()).object().toVariantMap(), screenNum);
        if (!answerLater(*this, {}, refusal) && refusal)
            sendErrorReply(QDBusError::Failed, *refusal);
    }
    QString wallpaper(uint screenNum)
    {
        const auto settings = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(m_record.wallpaper(screenNum))).toJson());
        return answerLater(*this, {settings}) ? QString() : settings;
    }
};
