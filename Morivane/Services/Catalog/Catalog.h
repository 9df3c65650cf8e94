#pragma once

#include "Model/Piece.h"
#include "Model/RawValue.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Catalog/RemoteCatalogFetch.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <array>
#include <chrono>
#include <optional>

class Defaults;

// The one store of the online catalogue: loads "catalog.json" from the
// content server, falls back to the cached copy while nothing is shown, and
// publishes the pieces, the state of the load, the last problem, the newer
// application version the catalogue asks for, and the user's favourites. It
// owns the application's downloader. Favourites and the address of the
// cached copy are kept in `defaults`. Lives on the main thread.
class Catalog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<Piece> pieces READ pieces NOTIFY piecesChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // Empty when there is no problem to show.
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(Source source READ source WRITE setSource NOTIFY sourceChanged)
    // Empty unless the catalogue needs a newer application.
    Q_PROPERTY(QString requiredAppVersion READ requiredAppVersionText NOTIFY requiredAppVersionChanged)
    // The favourite identifiers in ascending order.
    Q_PROPERTY(QStringList favorites READ favoriteList WRITE setFavoriteList NOTIFY favoritesChanged)
    Q_PROPERTY(Downloader *downloader READ downloaderObject CONSTANT)

public:
    // Where loads come from; only a remote source fetches.
    enum class Source { local, remote };
    Q_ENUM(Source)
    static constexpr std::array<Source, 2> allSources = {Source::local, Source::remote};

    explicit Catalog(Defaults &defaults, QObject *parent = nullptr);
    // A running fetch is abandoned.
    ~Catalog() override;

    const QList<Piece> &pieces() const { return m_pieces; }
    bool isLoading() const { return m_loading; }
    std::optional<QString> lastError() const { return m_lastError; }
    Source source() const { return m_source; }
    void setSource(Source source);
    std::optional<QString> requiredAppVersion() const { return m_requiredAppVersion; }
    Downloader &downloader() { return m_downloader; }
    // The base address in force (session, setting or built-in).
    QString remoteBase() const;

    const QSet<QString> &favorites() const { return m_favorites; }
    // Writes the setting every time, and notifies when the set changed.
    void setFavorites(QSet<QString> favorites);
    Q_INVOKABLE void toggleFavorite(const QString &pieceId);
    void toggleFavorite(const Piece &piece) { toggleFavorite(piece.id); }

    // Fetches the catalogue and publishes it when no newer load has started
    // meanwhile. Never fails: problems end up in `lastError`.
    QCoro::Task<> load();

    // The first catalogue piece with that identifier.
    std::optional<Piece> piece(QStringView id) const;
    // The pieces of a category (every category when none is given) that sit
    // on a shelf, in catalogue order.
    QList<Piece> pieces(const std::optional<Category> &category, Piece::Shelf shelf) const;

    // `minimum` when it is newer than `running`, else nothing.
    static std::optional<QString> newerRequired(const std::optional<QString> &minimum, const QString &running);
    // The favourites still present.
    static QSet<QString> migratedFavorites(const QSet<QString> &favorites, const QSet<QString> &present);
    // Orders two version texts, runs of digits by their value ("1.10" after
    // "1.9"): negative, 0 or positive.
    static int compareVersions(QStringView a, QStringView b);

    // How long the fetch may stay silent before it fails; 60 s.
    void setTimeout(std::chrono::milliseconds timeout) { m_fetchLimits.silence = timeout; }
    // What a fetch puts up with: silence, overall deadline, size.
    void setFetchLimits(RemoteCatalog::FetchLimits limits) { m_fetchLimits = limits; }
    // The application version the required version is compared with.
    void setRunningVersion(QString version) { m_runningVersion = std::move(version); }

Q_SIGNALS:
    void piecesChanged();
    void isLoadingChanged();
    void lastErrorChanged();
    void sourceChanged();
    void requiredAppVersionChanged();
    void favoritesChanged();

private:
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    QString requiredAppVersionText() const { return m_requiredAppVersion.value_or(QString()); }
    QStringList favoriteList() const;
    void setFavoriteList(const QStringList &favorites);
    Downloader *downloaderObject() { return &m_downloader; }

    void setPieces(QList<Piece> pieces);
    void setLoading(bool loading);
    void setLastError(std::optional<QString> error);
    void setRequiredAppVersion(std::optional<QString> version);
    // Shows the cached copy while nothing is shown and no newer load has
    // started; true when it did.
    QCoro::Task<bool> showCachedCopy(quint64 generation);

    Defaults &m_defaults;
    Downloader m_downloader;
    QNetworkAccessManager m_network;
    QList<Piece> m_pieces;
    bool m_loading = false;
    std::optional<QString> m_lastError;
    Source m_source = Source::remote;
    std::optional<QString> m_requiredAppVersion;
    QSet<QString> m_favorites;
    quint64 m_loadGeneration = 0;
    RemoteCatalog::FetchLimits m_fetchLimits;
    QString m_runningVersion;
};

QString toRaw(Catalog::Source source);
template <>
std::optional<Catalog::Source> fromRaw<Catalog::Source>(QStringView raw);
