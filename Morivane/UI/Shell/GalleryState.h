#pragma once

#include "Model/Piece.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/MyWallpapers.h"
#include "Services/System/PageNavigation.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "UI/Shell/GalleryFilter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The gallery window's navigation state and its router: which page shows,
// what the browse page filters, the scene page shown over the page, the
// search shared by the top menu and the browse page, and the full-frame
// mode. Page names and "morivane:" links end here. One per gallery root;
// a window created again starts afresh. Main thread.
class GalleryState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)
    Q_PROPERTY(MyWallpapers *myWallpapers READ myWallpapers WRITE setMyWallpapers NOTIFY servicesChanged)
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY servicesChanged)
    Q_PROPERTY(AudioMixer *mixer READ mixer WRITE setMixer NOTIFY servicesChanged)
    Q_PROPERTY(PageNavigation *navigation READ navigation WRITE setNavigation NOTIFY servicesChanged)

    Q_PROPERTY(Destination destination READ destination WRITE setDestination NOTIFY destinationChanged)
    Q_PROPERTY(QString destinationName READ destinationName NOTIFY destinationChanged)
    Q_PROPERTY(int pageKind READ pageKind NOTIFY destinationChanged)
    Q_PROPERTY(GalleryFilter filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(bool hasSelectedPiece READ hasSelectedPiece NOTIFY selectedPieceChanged)
    Q_PROPERTY(QString selectedPieceId READ selectedPieceId NOTIFY selectedPieceChanged)
    Q_PROPERTY(QString initialPieceMoment READ initialPieceMomentText NOTIFY initialPieceMomentChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool searching READ searching WRITE setSearching NOTIFY searchingChanged)
    Q_PROPERTY(bool focusSearch READ focusSearch WRITE setFocusSearch NOTIFY focusSearchChanged)
    Q_PROPERTY(bool contemplation READ contemplation WRITE setContemplation NOTIFY contemplationChanged)
    Q_PROPERTY(bool pageIsFullBleed READ pageIsFullBleed NOTIFY pageIsFullBleedChanged)

public:
    enum class Destination { home, browse, ambiance, mine, settings, screens, schedule };
    Q_ENUM(Destination)
    static constexpr int kDestinationCount = 7;
    // Links longer than this are not read.
    static constexpr qsizetype kMaxLinkLength = 2048;

    explicit GalleryState(QObject *parent = nullptr);

    static QString name(Destination destination);
    static std::optional<Destination> destinationNamed(QStringView name);

    Catalog *catalog() const { return m_catalog; }
    void setCatalog(Catalog *catalog);
    MyWallpapers *myWallpapers() const { return m_myWallpapers; }
    void setMyWallpapers(MyWallpapers *mine);
    WallpaperService *wallpaper() const { return m_wallpaper; }
    void setWallpaper(WallpaperService *wallpaper);
    AudioMixer *mixer() const { return m_mixer; }
    void setMixer(AudioMixer *mixer);
    PageNavigation *navigation() const { return m_navigation; }
    void setNavigation(PageNavigation *navigation);

    Destination destination() const { return m_destination; }
    void setDestination(Destination destination);
    QString destinationName() const { return name(m_destination); }
    int pageKind() const { return int(m_destination); }
    GalleryFilter filter() const { return m_filter; }
    void setFilter(const GalleryFilter &filter);
    const std::optional<Piece> &selectedPiece() const { return m_selectedPiece; }
    bool hasSelectedPiece() const { return m_selectedPiece.has_value(); }
    QString selectedPieceId() const { return m_selectedPiece ? m_selectedPiece->id : QString(); }
    std::optional<QString> initialPieceMoment() const { return m_initialPieceMoment; }
    QString initialPieceMomentText() const { return m_initialPieceMoment.value_or(QString()); }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool searching() const { return m_searching; }
    void setSearching(bool searching);
    bool focusSearch() const { return m_focusSearch; }
    void setFocusSearch(bool focus);
    bool contemplation() const { return m_contemplation; }
    void setContemplation(bool on);
    bool pageIsFullBleed() const;

    // The router: a page name ("home", "browse", "piece:<id>#<moment>", …).
    // Clears the pending page whatever it is given; none or empty stops there.
    void navigate(const std::optional<QString> &page);
    Q_INVOKABLE void navigate(const QString &page) { navigate(std::optional<QString>(page)); }
    // A "morivane:" link, read from its raw text: a page, a scene, or an audio command.
    Q_INVOKABLE void open(const QString &link);
    Q_INVOKABLE void showShelf(const GalleryFilter &filter);
    // The root appeared: routes the pending page, if any.
    Q_INVOKABLE void appear();

    // A page chose a scene to show.
    Q_INVOKABLE void selectPiece(const QString &pieceId);
    void selectPiece(const std::optional<Piece> &piece);
    // The scene page moved to another scene.
    Q_INVOKABLE void selectFromScenePage(const QString &pieceId);
    // The scene page closed itself.
    Q_INVOKABLE void close();
    Q_INVOKABLE void brandAction();
    Q_INVOKABLE void topMenuPicked();
    // Escape: ends full-frame mode; answers whether it did.
    Q_INVOKABLE bool exitCommand();

    // What a link asks for, read from its raw text (exposed for tests).
    struct Link
    {
        enum class Action { none, route, toggle, next, previous, ambiance };
        Action action = Action::none;
        QString page; // for `route`
        friend bool operator==(const Link &, const Link &) = default;
    };
    static Link readLink(QStringView link);

Q_SIGNALS:
    void servicesChanged();
    void destinationChanged();
    void filterChanged();
    void selectedPieceChanged();
    void initialPieceMomentChanged();
    void queryChanged();
    void searchingChanged();
    void focusSearchChanged();
    void contemplationChanged();
    void pageIsFullBleedChanged();
    // A page name was routed (after its effect).
    void routed(const QString &page);

private:
    void openPiece(QStringView rest);
    std::optional<Piece> findPiece(const QString &id) const;
    void setSelected(std::optional<Piece> piece);
    void setInitialPieceMoment(std::optional<QString> moment);
    void clearSelection();
    void updateFullBleed();
    void watch(QObject *service);

    QPointer<Catalog> m_catalog;
    QPointer<MyWallpapers> m_myWallpapers;
    QPointer<WallpaperService> m_wallpaper;
    QPointer<AudioMixer> m_mixer;
    QPointer<PageNavigation> m_navigation;
    QList<QMetaObject::Connection> m_links;

    Destination m_destination = Destination::home;
    GalleryFilter m_filter;
    std::optional<Piece> m_selectedPiece;
    std::optional<QString> m_initialPieceMoment;
    QString m_query;
    bool m_searching = false;
    bool m_focusSearch = false;
    bool m_contemplation = false;
    bool m_fullBleed = false;
};
