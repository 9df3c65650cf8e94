#pragma once

#include "Model/Piece.h"
#include "Platform/Displays.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Catalog;
class MyWallpapers;
class WallpaperService;

// The rules of the "Mes écrans" page: the displays as monitor tiles (name,
// definition, width and height, number, kind badge, posted scene), the
// chosen display and how it follows displays that come and go, and the deck
// of the chosen display (filters, candidates, empty states, header buttons,
// feature line) with the displays each pose targets.
class ScreensModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Services/Catalog/Catalog.h")
    Q_MOC_INCLUDE("Services/Catalog/MyWallpapers.h")
    Q_MOC_INCLUDE("Services/Wallpaper/WallpaperService.h")
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY servicesChanged)
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)
    Q_PROPERTY(MyWallpapers *mine READ mine WRITE setMine NOTIFY servicesChanged)

    Q_PROPERTY(int displayCount READ displayCount NOTIFY displaysChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY displaysChanged)
    Q_PROPERTY(QString kicker READ kicker NOTIFY displaysChanged)
    Q_PROPERTY(bool hasBackdrop READ hasBackdrop NOTIFY backdropChanged)
    Q_PROPERTY(QString chosen READ chosen WRITE choose NOTIFY chosenChanged)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY tilesChanged)

    Q_PROPERTY(bool hasChosenScreen READ hasChosenScreen NOTIFY chosenChanged)
    Q_PROPERTY(QString deckTitle READ deckTitle NOTIFY chosenChanged)
    Q_PROPERTY(QString postedId READ postedId NOTIFY tilesChanged)
    Q_PROPERTY(QString postedTitle READ postedTitle NOTIFY tilesChanged)
    Q_PROPERTY(QString postedTooltip READ postedTooltip NOTIFY tilesChanged)
    Q_PROPERTY(bool showsSameEverywhere READ showsSameEverywhere NOTIFY tilesChanged)
    Q_PROPERTY(bool showsPoseEverywhere READ showsPoseEverywhere NOTIFY displaysChanged)
    Q_PROPERTY(bool isApplying READ isApplying NOTIFY tilesChanged)

    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY deckChanged)
    Q_PROPERTY(QVariantList filters READ filters NOTIFY deckChanged)
    Q_PROPERTY(QString shelf READ shelf NOTIFY deckChanged)
    Q_PROPERTY(QVariantList candidates READ candidates NOTIFY deckChanged)
    Q_PROPERTY(QString deckState READ deckState NOTIFY deckChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY deckChanged)
    Q_PROPERTY(bool showsRetry READ showsRetry NOTIFY deckChanged)
    Q_PROPERTY(QString featureLine READ featureLine NOTIFY featureLineChanged)

public:
    enum class DeckFilter { living, animated, still, all, personal };
    static QString toRaw(DeckFilter filter);
    static std::optional<DeckFilter> deckFilterFromRaw(const QString &raw);
    static QString title(DeckFilter filter);

    struct KindBadge
    {
        QString title;
        QString icon;
        friend bool operator==(const KindBadge &, const KindBadge &) = default;
    };

    explicit ScreensModel(QObject *parent = nullptr);

    WallpaperService *wallpaper() const { return m_wallpaper; }
    void setWallpaper(WallpaperService *wallpaper);
    Catalog *catalog() const { return m_catalog; }
    void setCatalog(Catalog *catalog);
    MyWallpapers *mine() const { return m_mine; }
    void setMine(MyWallpapers *mine);

    QList<Platform::DisplayInfo> screens() const { return m_screens; }
    int displayCount() const { return int(m_screens.size()); }
    QString countLine() const { return countLine(displayCount()); }
    QString kicker() const { return kicker(displayCount()); }
    bool hasBackdrop() const;
    QString chosen() const { return m_chosen.value_or(QString()); }
    // Makes the display with that identifier the chosen one.
    Q_INVOKABLE void choose(const QString &identifier);
    QVariantList tiles() const;

    bool hasChosenScreen() const { return chosenScreen().has_value(); }
    std::optional<Platform::DisplayInfo> chosenScreen() const;
    QString deckTitle() const;
    QString postedId() const;
    QString postedTitle() const;
    QString postedTooltip() const;
    bool showsSameEverywhere() const;
    bool showsPoseEverywhere() const { return displayCount() >= 2; }
    bool isApplying() const;

    QString filter() const { return m_filter; }
    void setFilter(const QString &raw);
    QVariantList filters() const;
    QString shelf() const;
    QVariantList candidates() const;
    QList<Piece> candidatePieces() const;
    // "rail", "loading" or "empty".
    QString deckState() const;
    QString emptyText() const;
    bool showsRetry() const;
    QString featureLine() const;

    // The rules, as plain functions.
    static QString countLine(int displays);
    static QString kicker(int displays);
    // The tile width of a display `width` points wide among displays whose
    // widths are `widths`.
    static double tileWidth(double width, const QList<double> &widths);
    static int screenHeight(double tileWidth, QSizeF frame);
    static QString definition(const Platform::DisplayInfo &display, bool isFirst);
    static QString displayName(const Platform::DisplayInfo &display);
    static std::optional<KindBadge> badge(const std::optional<Piece> &piece, bool playing);
    static QList<Piece> candidates(DeckFilter filter, const QList<Piece> &catalog, const QList<Piece> &mine,
                                   const QSet<QString> &favorites);
    // The display identifiers still chosen after the displays changed to `screens`.
    static std::optional<QString> followChoice(const std::optional<QString> &chosen, const QStringList &screens);

    // Posing, each answering at once: on the chosen display, on every
    // display, the chosen display's scene everywhere.
    Q_INVOKABLE void applyToChosen(const QString &pieceId);
    Q_INVOKABLE void applyEverywhere(const QString &pieceId);
    Q_INVOKABLE void sameEverywhere();
    // A text dropped on a display's tile: the identifier of a catalogue
    // scene or of an import is posed on that display alone. Answers whether
    // the drop is taken.
    Q_INVOKABLE bool dropOn(const QString &displayId, const QString &text);
    Q_INVOKABLE void retry();
    Q_INVOKABLE QString cardTooltip(const QString &title) const;
    // Reads the displays again, as when the page comes on screen.
    Q_INVOKABLE void refreshScreens();

Q_SIGNALS:
    void servicesChanged();
    void displaysChanged();
    void backdropChanged();
    void chosenChanged();
    void tilesChanged();
    void deckChanged();
    void featureLineChanged();

private:
    void watch();
    void screensChanged();
    QString identifier(const Platform::DisplayInfo &display) const;
    std::optional<Piece> postedOn(const QString &identifier) const;
    std::optional<Piece> findPiece(const QString &pieceId) const;
    void apply(const Piece &piece, const QList<Platform::DisplayInfo> &screens);

    QPointer<WallpaperService> m_wallpaper;
    QPointer<Catalog> m_catalog;
    QPointer<MyWallpapers> m_mine;
    QList<QMetaObject::Connection> m_watch;
    QList<Platform::DisplayInfo> m_screens;
    std::optional<QString> m_chosen;
    QString m_filter = QStringLiteral("living");
};
