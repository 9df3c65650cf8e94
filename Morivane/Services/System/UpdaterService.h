#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class Defaults;
class NotificationService;
class QNetworkAccessManager;

namespace Platform {
class Clock;
class ClockTimer;
}

// Update checks: reads the publisher's small update feed and tells whether a
// newer version exists. It never downloads or runs anything: installing is
// the package manager's job. While `automatic` is on, checks once a day.
// Also the application's version text. Main thread only.
//
// The feed is a JSON object: "version" (dotted numbers, required) and
// "page" (an http(s) address that tells about it, optional). It is read over
// https, or plain http from a loopback address only.
class UpdaterService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY canCheckChanged)
    Q_PROPERTY(QDateTime lastCheck READ lastCheck NOTIFY lastCheckChanged)
    Q_PROPERTY(bool automatic READ automatic WRITE setAutomatic NOTIFY automaticChanged)
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY availableVersionChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
public:
    static inline const QString kFeedKey = QStringLiteral("updateFeedURL");
    static inline const QString kAutomaticKey = QStringLiteral("automaticUpdateChecks");
    static inline const QString kLastCheckKey = QStringLiteral("lastUpdateCheck");
    static constexpr std::chrono::hours kInterval{24};
    // How long after start (or after switching automatic checks on) the
    // first automatic check waits at least.
    static constexpr std::chrono::minutes kStartDelay{1};

    // What one check found: a newer version (none when the feed holds the
    // running one or an older one), or why it failed.
    struct Result
    {
        std::optional<QString> newerVersion;
        QUrl page;
        QString error;      // empty on success; French, as the log keeps it
        QString shownError; // the same in the interface's language, for the user
    };

    // `timeout` bounds a feed that does not answer.
    UpdaterService(Defaults &defaults, Platform::Clock &clock, QNetworkAccessManager &network,
                   NotificationService &notifications, std::chrono::milliseconds timeout = std::chrono::seconds(30),
                   QObject *parent = nullptr);

    bool canCheck() const { return m_canCheck; }
    // When the feed was last read; invalid before the first check.
    QDateTime lastCheck() const { return m_lastCheck; }
    bool automatic() const { return m_automatic; }
    void setAutomatic(bool automatic);
    // The newer version the last check found; empty when it found none.
    QString availableVersion() const { return m_availableVersion; }

    // The user's check: its result is shown in a notification. Nothing
    // happens while another check runs.
    void check();
    // One check, as the automatic ones run it: no notification.
    QCoro::Task<Result> checkQuietly();

    // "<version> (<build number>)", each written "?" when missing.
    static QString version();
    static QString versionText(const QString &version, const QString &build);
    // Whether `candidate` is a higher version than `current`, comparing the
    // dotted numbers one by one ("1.10" > "1.9", "1.0" == "1.0.0"); none when
    // either is not dotted numbers.
    static std::optional<bool> isNewer(const QString &candidate, const QString &current);
    // The feed in force: the setting "updateFeedURL" when it holds an
    // address, else "updates.json" under the content server's base address.
    QUrl feedUrl() const;
    // Whether a feed may be read at `url`: https, or http on a loopback host.
    static bool isAllowedFeed(const QUrl &url);

Q_SIGNALS:
    void canCheckChanged();
    void lastCheckChanged();
    void automaticChanged();
    void availableVersionChanged();
    void checkEnded();

private:
    QCoro::Task<Result> run();
    static Result read(const QByteArray &body);
    QCoro::Task<> checkAndTell();
    QCoro::Task<> checkAutomatically();
    void schedule();
    void setCanCheck(bool canCheck);
    void setAvailableVersion(const QString &version);
    void readAutomatic();

    Defaults &m_defaults;
    Platform::Clock &m_clock;
    QNetworkAccessManager &m_network;
    NotificationService &m_notifications;
    std::chrono::milliseconds m_timeout;
    Platform::ClockTimer *m_timer = nullptr;
    bool m_canCheck = true;
    bool m_automatic = true;
    QDateTime m_lastCheck;
    QDateTime m_lastAttempt;
    QString m_availableVersion;
};
