#pragma once

#include "Model/Piece.h"
#include "Services/Catalog/MyWallpapers.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class CacheManager;
class Catalog;
class WallpaperService;

// The rules of the "Mes fonds" page: its texts, the tiles and their
// captions, the grid's columns, the still-instant slider, the imports by the
// open dialog and by drops with the notice that reports them, and the
// tiles' menu actions (pose, rename, remove). Keeps no copy of the store:
// every list is read again when the store or the engine changes.
class LibraryModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Services/Catalog/CacheManager.h")
    Q_MOC_INCLUDE("Services/Catalog/Catalog.h")
    Q_MOC_INCLUDE("Services/Wallpaper/WallpaperService.h")
    Q_PROPERTY(MyWallpapers *mine READ mine WRITE setMine NOTIFY servicesChanged)
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY servicesChanged)
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY servicesChanged)
    Q_PROPERTY(CacheManager *cache READ cache WRITE setCache NOTIFY servicesChanged)

    Q_PROPERTY(int count READ count NOTIFY piecesChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY piecesChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY piecesChanged)
    Q_PROPERTY(bool hasVideo READ hasVideo NOTIFY piecesChanged)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY tilesChanged)
    Q_PROPERTY(bool isApplying READ isApplying NOTIFY tilesChanged)

    Q_PROPERTY(double thumbSecond READ thumbSecond NOTIFY thumbSecondChanged)
    Q_PROPERTY(double sliderFraction READ sliderFraction WRITE setSliderFraction NOTIFY thumbSecondChanged)
    Q_PROPERTY(QString thumbSecondText READ thumbSecondText NOTIFY thumbSecondChanged)
    Q_PROPERTY(QVariantList presets READ presets NOTIFY thumbSecondChanged)

    Q_PROPERTY(bool isImporting READ isImporting NOTIFY isImportingChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)
    Q_PROPERTY(QStringList dropKeys READ dropKeys CONSTANT)

public:
    // The extensions a drop takes, compared lower-cased.
    static const QStringList acceptedExtensions;
    static constexpr double kMinimumColumn = 272;
    static constexpr double kMaximumColumn = 520;
    static constexpr double kGap = 16;

    // How the grid lays its cells out in `width`.
    struct Columns
    {
        int count = 1;
        double cellWidth = 0;
        double leading = 0; // the inset that centres the cells

        friend bool operator==(const Columns &, const Columns &) = default;
    };

    explicit LibraryModel(QObject *parent = nullptr);

    MyWallpapers *mine() const { return m_mine; }
    void setMine(MyWallpapers *mine);
    WallpaperService *wallpaper() const { return m_wallpaper; }
    void setWallpaper(WallpaperService *wallpaper);
    Catalog *catalog() const { return m_catalog; }
    void setCatalog(Catalog *catalog);
    CacheManager *cache() const { return m_cache; }
    void setCache(CacheManager *cache);

    int count() const;
    bool isEmpty() const { return count() == 0; }
    QString subtitle() const { return subtitle(count()); }
    bool hasVideo() const;
    QVariantList tiles() const;
    bool isApplying() const;

    double thumbSecond() const;
    double sliderFraction() const { return fractionFor(thumbSecond()); }
    void setSliderFraction(double fraction);
    QString thumbSecondText() const { return secondsText(thumbSecond()); }
    QVariantList presets() const;
    QStringList nameFilters() const;
    QStringList dropKeys() const;

    // The rules, as plain functions.
    static QString subtitle(int count);
    // The warning under a tile, when the picture is much taller than the
    // main screen (`mainScreen`: its size in points, none without a screen).
    static std::optional<QString> cropWarning(const std::optional<MyWallpapers::Info> &info,
                                              const std::optional<QSizeF> &mainScreen);
    // "4032 × 3024", or nothing when the size is unknown.
    static std::optional<QString> sizeText(const std::optional<MyWallpapers::Info> &info);
    static double fractionFor(double seconds) { return seconds / 10; }
    static double secondsFor(double fraction);
    static QString secondsText(double seconds);
    static Columns columns(double width);
    // The dropped URLs the store is given, in order.
    static QList<QUrl> importable(const QList<QUrl> &urls);

    Q_INVOKABLE QVariantMap layout(double width) const;
    Q_INVOKABLE void setThumbSecond(double seconds);

    // Imports what a drop brought (`drop.urls`); answers at once.
    Q_INVOKABLE void drop(const QList<QUrl> &urls);
    // Imports the files chosen in the open dialog; answers at once.
    Q_INVOKABLE void importChosen(const QList<QUrl> &urls);
    // Posts the notice that tells an import's outcome.
    void report(const MyWallpapers::ImportResult &result);

    // The tiles' actions, by piece identifier.
    Q_INVOKABLE void pose(const QString &pieceId);
    // Answers whether the name was stored; a blank name changes nothing.
    Q_INVOKABLE bool rename(const QString &pieceId, const QString &text);
    // Answers whether the import is gone.
    Q_INVOKABLE bool remove(const QString &pieceId);
    Q_INVOKABLE void openFolder();
    Q_INVOKABLE QString titleOf(const QString &pieceId) const;

    // An import started here has not reported yet.
    bool isImporting() const { return m_running > 0; }

Q_SIGNALS:
    void servicesChanged();
    void piecesChanged();
    void tilesChanged();
    void thumbSecondChanged();
    void isImportingChanged();

private:
    void watch();
    std::optional<Piece> piece(const QString &pieceId) const;
    std::optional<QSizeF> mainScreen() const;
    QCoro::Task<> runImport(QList<QUrl> urls);
    void post(bool error, const QString &text) const;

    QPointer<MyWallpapers> m_mine;
    QPointer<WallpaperService> m_wallpaper;
    QPointer<Catalog> m_catalog;
    QPointer<CacheManager> m_cache;
    QVariantList buildTiles() const;

    QList<QMetaObject::Connection> m_watch;
    mutable std::optional<QVariantList> m_tiles; // built once per change: every cell reads it
    int m_running = 0;
};
