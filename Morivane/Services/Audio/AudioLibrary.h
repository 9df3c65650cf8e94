#pragma once

#include "Model/AudioCatalog.h"
#include "Model/MusicStyle.h"
#include "Model/MusicTrack.h"
#include "Model/Sound.h"
#include "Model/SoundCredit.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class Downloader;

// The store of the sound catalogue: reads "audio.json" under a sound root
// (the catalogue's base address and "/audio", or a folder on disk), keeps a
// copy of it for starts without network, places each sound and track in the
// sound cache folder and tells the catalogue's downloader where each file
// comes from. A load that fails keeps what is shown and says why in
// `lastError`; only the newest of overlapping loads publishes. Lives on the
// main thread.
class AudioLibrary : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<Sound> sounds READ sounds NOTIFY soundsChanged)
    Q_PROPERTY(QList<MusicTrack> music READ music NOTIFY musicChanged)
    Q_PROPERTY(QList<SoundCredit> credits READ credits NOTIFY creditsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // Empty when the latest load succeeded.
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)

public:
    // `downloader` (may be null) learns the remote twin of every media file;
    // the caller keeps it alive.
    explicit AudioLibrary(Downloader *downloader, QObject *parent = nullptr);
    // A running fetch is abandoned.
    ~AudioLibrary() override;

    // The copy of "audio.json" in the catalogue cache folder.
    static std::optional<QString> cachedPath();
    // The sound cache folder "catalog/audio", where remote media are kept;
    // not created here.
    static std::optional<QString> mediaDirectory();

    // Loads the catalogue under `root` and publishes it. Never fails:
    // problems end up in `lastError`.
    QCoro::Task<> load(QUrl root);
    // Loads again from the latest root when there are neither sounds nor
    // tracks; does nothing before the first load.
    QCoro::Task<> reloadIfEmpty();

    const QList<Sound> &sounds() const { return m_sounds; }
    const QList<MusicTrack> &music() const { return m_music; }
    const QList<SoundCredit> &credits() const { return m_credits; }
    bool isLoading() const { return m_loading; }
    std::optional<QString> lastError() const { return m_lastError; }
    Downloader *downloader() const { return m_downloader; }

    // The first sound, in display order, with that identifier.
    std::optional<Sound> sound(QStringView id) const;
    // The tracks of a family, in file order.
    QList<MusicTrack> music(MusicStyle style) const;
    // The families that have a track, in family order.
    QList<MusicStyle> styles() const;
    QSet<QString> soundIDs() const;
    // The sounds offered to the user: every sound but the scene-only ones
    // that `playing` does not name.
    QList<Sound> shelf(const std::function<bool(const QString &)> &playing) const;
    // A file is on disk at that location.
    static bool isReady(const QUrl &file);

    // How long the fetch may stay silent before it fails; 60 s.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

Q_SIGNALS:
    void soundsChanged();
    void musicChanged();
    void creditsChanged();
    void isLoadingChanged();
    void lastErrorChanged();

private:
    struct Outcome;

    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    QCoro::Task<Outcome> fetch(QUrl root, QString language);
    void publish(AudioCatalog::Library library);
    void setLoading(bool loading);
    void setLastError(std::optional<QString> error);

    Downloader *m_downloader;
    QNetworkAccessManager m_network;
    QList<Sound> m_sounds;
    QList<MusicTrack> m_music;
    QList<SoundCredit> m_credits;
    bool m_loading = false;
    std::optional<QString> m_lastError;
    std::optional<QUrl> m_lastRoot;
    quint64 m_generation = 0;
    std::chrono::milliseconds m_timeout = std::chrono::seconds(60);
};
