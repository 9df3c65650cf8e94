#pragma once

#include "Model/Piece.h"
#include "UI/Browse/BrowsePieceList.h"
#include "UI/Shell/GalleryFilter.h"
#include "UI/Shell/GalleryState.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Every rule of the browse page: the list a filter or a search shows and its
// order, both headers, the shelf chips and the discovery menus with their
// counts, what the content area shows (placeholders, error, grid, the
// user's imports, the studio section, the empty state), the column count
// and the arrow-key moves. The filter, the search text and the search flag
// are the gallery's (`gallery`), read and written there; the order, the
// shelf that narrows the menus, the focused card and the grid's width are
// the page's own and start afresh with it. Main thread.
class BrowseModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // `Sort` and `Menu` both have a `category`: in QML each value is named
    // with its enum (`BrowseModel.Sort.category`), never alone
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    // inputs
    Q_PROPERTY(GalleryState *gallery READ gallery WRITE setGallery NOTIFY servicesChanged)
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)
    Q_PROPERTY(MyWallpapers *myWallpapers READ myWallpapers WRITE setMyWallpapers NOTIFY servicesChanged)
    Q_PROPERTY(WallpaperService *engine READ engine WRITE setEngine NOTIFY servicesChanged)
    // the page's own state
    Q_PROPERTY(Sort sort READ sort WRITE setSort NOTIFY sortChanged)
    Q_PROPERTY(double gridWidth READ gridWidth WRITE setGridWidth NOTIFY gridWidthChanged)
    Q_PROPERTY(QString focusedId READ focusedIdText WRITE setFocusedIdText NOTIFY focusedIdChanged)
    Q_PROPERTY(QString activeShelfFilter READ activeShelfText NOTIFY changed)
    // what the page shows
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    Q_PROPERTY(QString trimmed READ trimmed NOTIFY changed)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(bool headerSortMenu READ headerSortMenu NOTIFY changed)
    Q_PROPERTY(QString searchTitle READ searchTitle NOTIFY changed)
    Q_PROPERTY(QString searchNote READ searchNote NOTIFY changed)
    Q_PROPERTY(QString filterKey READ filterKey NOTIFY changed)
    Q_PROPERTY(QString gridIdentity READ gridIdentity NOTIFY gridIdentityChanged)
    Q_PROPERTY(QString rayonMontre READ rayonMontre NOTIFY changed)
    Q_PROPERTY(BrowsePieceList *visible READ visibleList CONSTANT)
    Q_PROPERTY(QVariantList mineVisible READ mineVisibleValue NOTIFY mineVisibleChanged)
    Q_PROPERTY(QVariantList studioPieces READ studioPiecesValue NOTIFY studioPiecesChanged)
    Q_PROPERTY(Content content READ content NOTIFY changed)
    Q_PROPERTY(bool showsStudio READ showsStudio NOTIFY changed)
    Q_PROPERTY(bool showsMine READ showsMine NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString emptyIcon READ emptyIcon NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString emptyButton READ emptyButton NOTIFY changed)
    // mineVisible and studioPieces: [{piece, pieceId}]
    // chips: {title, count, chosen}; menus: {name, label, chosen, symbol,
    // swatch, first, firstChecked, entries: [{text, checked, symbol}]}
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
    Q_PROPERTY(QVariantList menus READ menus NOTIFY menusChanged)
    Q_PROPERTY(QString sortTitle READ sortTitle NOTIFY sortChanged)
    Q_PROPERTY(QString sortAccessibleName READ sortAccessibleName NOTIFY sortChanged)
    Q_PROPERTY(QVariantList sortEntries READ sortEntries NOTIFY sortChanged)
    Q_PROPERTY(int columns READ columns NOTIFY gridWidthChanged)
    // the space between two cards, across and down
    Q_PROPERTY(double gap READ gap CONSTANT)

public:
    enum class Sort { recent, name, category };
    Q_ENUM(Sort)
    static constexpr std::array<Sort, 3> allSorts = {Sort::recent, Sort::name, Sort::category};

    // capitalised, as QML reads them
    enum class Content { Loading, Error, Grid, MineOnly, Empty };
    Q_ENUM(Content)

    enum class Direction { up, down, left, right, other };
    Q_ENUM(Direction)

    // The menus, in their order in `menus`.
    enum class Menu { category, mood, color };
    Q_ENUM(Menu)

    static constexpr double cardMin = 272;
    static constexpr double cardGap = 16;
    static constexpr double cardMax = 520;

    struct EmptyRow
    {
        QString icon;
        QString title;
        QString text;
        QString button;
        friend bool operator==(const EmptyRow &, const EmptyRow &) = default;
    };

    struct Counts
    {
        qsizetype all = 0;
        qsizetype living = 0;
        qsizetype loop = 0;
        qsizetype still = 0;
        qsizetype favorites = 0;
        QHash<Piece::Mood, qsizetype> moods;
        QHash<Piece::DominantColor, qsizetype> colors;
    };

    // The rules, pure.
    // Without leading and trailing spaces and tabs; line breaks stay.
    static QString trimmed(const QString &query);
    static QString title(const GalleryFilter &filter);
    static QString filterKey(const GalleryFilter &filter);
    static QString toRaw(Sort sort);
    static std::optional<Sort> sortFromRaw(QStringView raw);
    static QString title(Sort sort);
    static QList<Piece> sorted(QList<Piece> pieces, Sort sort);
    // The scenes a filter shows (not yet sorted), or the search's when `search` is set.
    static QList<Piece> matching(const QList<Piece> &pieces, const QSet<QString> &favorites, const GalleryFilter &filter,
                                 std::optional<Piece::Shelf> activeShelf, const std::optional<QString> &search);
    // The shelf that narrows the menus once `filter` is chosen.
    static std::optional<Piece::Shelf> activeShelfAfter(const GalleryFilter &filter, std::optional<Piece::Shelf> current);
    // Chip counts over the whole catalogue; mood and colour counts within the active shelf.
    static Counts counts(const QList<Piece> &pieces, const QSet<QString> &favorites, std::optional<Piece::Shelf> activeShelf);
    static int columns(double width);
    // The focused identifier after an arrow key.
    static std::optional<QString> moved(const QStringList &ids, const std::optional<QString> &focused,
                                        Direction direction, double gridWidth);
    static Content content(bool loading, bool hasError, bool catalogEmpty, bool visibleEmpty, bool isSearching,
                           bool mineEmpty);
    static EmptyRow emptyRow(bool isSearching, const GalleryFilter &filter, const QString &trimmed);
    // The "anime" scenes the grid does not show, by title.
    static QList<Piece> studioAnimated(const QList<Piece> &pieces, const QList<Piece> &visible);
    // The card width for a grid width: the columns share it, up to the cap.
    Q_INVOKABLE static double cardWidth(double width);
    // What is left on either side of a row of `columns` cards of
    // `cardWidth` in `width`: the grids of the page are centred by it.
    Q_INVOKABLE static double centring(double width, int columns, double cardWidth);
    static double gap() { return cardGap; }

    explicit BrowseModel(QObject *parent = nullptr);

    GalleryState *gallery() const { return m_gallery; }
    void setGallery(GalleryState *gallery);
    Catalog *catalog() const { return m_catalog; }
    void setCatalog(Catalog *catalog);
    MyWallpapers *myWallpapers() const { return m_mine; }
    void setMyWallpapers(MyWallpapers *mine);
    WallpaperService *engine() const { return m_engine; }
    void setEngine(WallpaperService *engine);

    Sort sort() const { return m_sort; }
    void setSort(Sort sort);
    double gridWidth() const { return m_gridWidth; }
    void setGridWidth(double width);
    std::optional<QString> focusedId() const { return m_focusedId; }
    void setFocusedId(const std::optional<QString> &id);
    std::optional<Piece::Shelf> activeShelf() const { return m_activeShelf; }

    GalleryFilter filter() const;
    bool searching() const;
    QString trimmed() const;
    bool isSearching() const;
    QString title() const;
    QString note() const;
    bool headerSortMenu() const { return !m_visible.pieces().isEmpty(); }
    QString searchTitle() const;
    QString searchNote() const;
    QString filterKey() const { return filterKey(filter()); }
    QString gridIdentity() const { return m_identity; }
    QString rayonMontre() const;
    BrowsePieceList *visibleList() { return &m_visible; }
    const QList<Piece> &visible() const { return m_visible.pieces(); }
    const QList<Piece> &mineVisible() const { return m_mineVisible; }
    const QList<Piece> &studioPieces() const { return m_studio; }
    Content content() const;
    bool showsStudio() const;
    bool showsMine() const;
    QString errorMessage() const;
    EmptyRow emptyRow() const { return emptyRow(isSearching(), filter(), trimmed()); }
    QString emptyIcon() const { return emptyRow().icon; }
    QString emptyTitle() const { return emptyRow().title; }
    QString emptyText() const { return emptyRow().text; }
    QString emptyButton() const { return emptyRow().button; }
    QVariantList chips() const { return m_chips; }
    QVariantList menus() const { return m_menus; }
    QString sortTitle() const { return title(m_sort); }
    QString sortAccessibleName() const;
    QVariantList sortEntries() const;
    int columns() const { return columns(m_gridWidth); }

    // The page was shown: the active-shelf rule runs for the current filter.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void chooseChip(int index);
    // `entry` -1 is the menu's first entry ("Toutes les …").
    Q_INVOKABLE void chooseMenuEntry(int menu, int entry);
    Q_INVOKABLE void chooseSort(int index);
    Q_INVOKABLE void move(int direction);
    // "Vider" and Escape: the search ends.
    Q_INVOKABLE void endSearch();
    // The empty state's button.
    Q_INVOKABLE void emptyAction();
    Q_INVOKABLE void open(const QString &pieceId);
    // Poses the scene on every display, without waiting.
    Q_INVOKABLE void pose(const QString &pieceId);

Q_SIGNALS:
    void servicesChanged();
    void sortChanged();
    void gridWidthChanged();
    void focusedIdChanged();
    void changed();
    void gridIdentityChanged();
    void mineVisibleChanged();
    void studioPiecesChanged();
    void chipsChanged();
    void menusChanged();

private:
    QString activeShelfText() const;
    QString focusedIdText() const { return m_focusedId.value_or(QString()); }
    void setFocusedIdText(const QString &id);
    QVariantList mineVisibleValue() const;
    QVariantList studioPiecesValue() const;
    void filterChanged();
    void refresh();
    void watch();
    std::optional<Piece> findShown(const QString &pieceId) const;
    QList<Piece> cataloguePieces() const;
    QSet<QString> favorites() const;

    QPointer<GalleryState> m_gallery;
    QPointer<Catalog> m_catalog;
    QPointer<MyWallpapers> m_mine;
    QPointer<WallpaperService> m_engine;
    QList<QMetaObject::Connection> m_links;

    Sort m_sort = Sort::recent;
    double m_gridWidth = 0;
    std::optional<QString> m_focusedId;
    std::optional<Piece::Shelf> m_activeShelf;
    bool m_appeared = false;

    BrowsePieceList m_visible{this};
    QList<Piece> m_mineVisible;
    QList<Piece> m_studio;
    QString m_identity;
    QVariantList m_chips;
    QVariantList m_menus;
};
