#pragma once

#include "Model/SoundCredit.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Catalog/Catalog.h"
#include "Services/System/UpdaterService.h"
#include "UI/Shell/SceneHost.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>


// What the shortcuts and credits sheet shows and what its buttons do: the
// version, the key table as the user types it, the three credit blocks with
// the catalogue's counts, and the registry of the sound credits in
// catalogue order. A credit's address comes from the downloaded sound
// catalogue: only an http or https one is ever opened.
class ShortcutsAndCreditsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)
    Q_PROPERTY(AudioLibrary *library READ library WRITE setLibrary NOTIFY servicesChanged)
    Q_PROPERTY(UpdaterService *updater READ updater WRITE setUpdater NOTIFY servicesChanged)
    Q_PROPERTY(SceneHost *host READ host WRITE setHost NOTIFY servicesChanged)

    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString legalLine READ legalLine CONSTANT)
    Q_PROPERTY(QString countsLine READ countsLine NOTIFY textsChanged)
    Q_PROPERTY(QString everywhere READ everywhere CONSTANT)
    // each {label, keys: [texts]}
    Q_PROPERTY(QVariantList globalShortcuts READ globalShortcuts CONSTANT)
    Q_PROPERTY(QVariantList windowShortcuts READ windowShortcuts CONSTANT)
    // each {title, body}
    Q_PROPERTY(QVariantList creditBlocks READ creditBlocks NOTIFY textsChanged)
    // each {sound, text, url}, in catalogue order
    Q_PROPERTY(QVariantList registry READ registry NOTIFY textsChanged)

public:
    static constexpr int kWidth = 820;
    static constexpr int kHeight = 420;
    static constexpr int kRegistryMaxHeight = 360;

    explicit ShortcutsAndCreditsModel(QObject *parent = nullptr);

    Catalog *catalog() const { return m_catalog; }
    void setCatalog(Catalog *catalog);
    AudioLibrary *library() const { return m_library; }
    void setLibrary(AudioLibrary *library);
    UpdaterService *updater() const { return m_updater; }
    void setUpdater(UpdaterService *updater);
    SceneHost *host() const { return m_host; }
    void setHost(SceneHost *host);
    // Where addresses go (the desktop's default handler unless a test says otherwise).
    void setOpener(std::function<void(const QUrl &)> opener) { m_opener = std::move(opener); }

    qsizetype piecesCount() const;
    qsizetype tracksCount() const;
    qsizetype soundsCount() const;

    QString title() const;
    static QString legalLine();
    QString countsLine() const;
    static QString everywhere();
    static QVariantList globalShortcuts();
    static QVariantList windowShortcuts();
    QVariantList creditBlocks() const;
    QVariantList registry() const;

    // The presentation again (the sheet has closed itself first).
    Q_INVOKABLE void replayIntro();
    Q_INVOKABLE void openHelp();
    Q_INVOKABLE void reportProblem();
    // Opens the address when it is an http or https one; false otherwise.
    Q_INVOKABLE bool openCredit(const QUrl &url);

Q_SIGNALS:
    void servicesChanged();
    void textsChanged();

private:
    void relink();
    void open(const QUrl &url);

    QPointer<Catalog> m_catalog;
    QPointer<AudioLibrary> m_library;
    QPointer<UpdaterService> m_updater;
    QPointer<SceneHost> m_host;
    QList<QMetaObject::Connection> m_links;
    std::function<void(const QUrl &)> m_opener;
};
