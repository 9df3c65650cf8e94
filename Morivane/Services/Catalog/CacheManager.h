#pragma once

#include "Services/Catalog/CacheUsage.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

namespace Platform {
class FileManager;
}

// Where the application keeps its files: the data folder
// "$XDG_DATA_HOME/Morivane" and its named sub-folders. The instance also
// measures and purges the scene media folder "catalog/files" for the settings
// page, and reveals the data folder in the file manager. Lives on the main
// thread; the static functions may be called from any thread.
class CacheManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(CacheUsage usage READ usage WRITE setUsage NOTIFY usageChanged)
    Q_PROPERTY(bool isWorking READ isWorking WRITE setWorking NOTIFY isWorkingChanged)
    Q_PROPERTY(QString lastMessage READ lastMessageText NOTIFY lastMessageChanged)

public:
    using Usage = CacheUsage;

    // `fileManager` reveals the data folder; the caller keeps it alive.
    explicit CacheManager(Platform::FileManager &fileManager, QObject *parent = nullptr);

    // The data folder; not created here. Nothing when the user's data
    // folder cannot be found or made.
    static std::optional<QString> root();
    // A named folder under the data folder, created on demand.
    static std::optional<QString> folder(const QString &name);
    // The scene media folder "catalog/files"; not created here.
    static std::optional<QString> scenesDirectory();
    // A byte count for people: decimal units, as file sizes are shown.
    static QString format(qint64 bytes);

    Usage usage() const { return m_usage; }
    void setUsage(const Usage &usage);
    bool isWorking() const { return m_working; }
    void setWorking(bool working);
    std::optional<QString> lastMessage() const { return m_lastMessage; }
    void setLastMessage(std::optional<QString> message);

    // Measures the scene media folder; `keep` names the files a purge spares.
    QCoro::Task<> refresh(QList<QUrl> keep);
    // Deletes every file of the scene media folder that `keep` does not
    // name, says how much it freed, then measures again.
    QCoro::Task<> purge(QList<QUrl> keep);
    // Opens the file manager on the data folder.
    QCoro::Task<> revealInFileManager();
    // Opens the file manager on the named folder of the data folder (made
    // when missing); answers whether it could be opened.
    QCoro::Task<bool> openFolder(QString name);

Q_SIGNALS:
    void usageChanged();
    void isWorkingChanged();
    void lastMessageChanged();

private:
    QString lastMessageText() const { return m_lastMessage.value_or(QString()); }

    Platform::FileManager *m_fileManager;
    Usage m_usage;
    bool m_working = false;
    std::optional<QString> m_lastMessage;
};
