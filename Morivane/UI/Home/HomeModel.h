#pragma once

#include "Model/Piece.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Catalog;
class SkyContext;
class WallpaperService;

// The home page's spine: which scene the page shows (the shelf focus, else
// the posted scene, else the scene being posed), the two shelf lists
// (living and animated scenes by title, the posted one first), the shelf's
// tab, focus and first card, the hero key whose change reloads the hero,
// and the page's reactions: a tab change or a new posting drops the focus,
// and a new posting flashes the hero (not with reduce motion).
class HomeModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Services/Catalog/Catalog.h")
    Q_MOC_INCLUDE("Services/Wallpaper/WallpaperService.h")
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY catalogChanged)
    Q_PROPERTY(WallpaperService *wallpaper READ wallpaper WRITE setWallpaper NOTIFY wallpaperChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    // the shelf's state
    Q_PROPERTY(bool showAnimated READ showAnimated WRITE setShowAnimated NOTIFY showAnimatedChanged)
    Q_PROPERTY(QString shelfFirst READ shelfFirstText WRITE setShelfFirstText NOTIFY shelfFirstChanged)
    Q_PROPERTY(QString focusedPieceId READ focusedPieceIdText NOTIFY focusedPieceIdChanged)
    // what the page shows
    Q_PROPERTY(bool hasActivePiece READ hasActivePiece NOTIFY activePieceChanged)
    Q_PROPERTY(QVariant activePiece READ activePieceValue NOTIFY activePieceChanged)
    Q_PROPERTY(QString activePieceId READ activePieceId NOTIFY activePieceChanged)
    Q_PROPERTY(QString activeTitle READ activeTitle NOTIFY activePieceChanged)
    Q_PROPERTY(QString currentPieceId READ currentPieceIdText NOTIFY currentPieceIdChanged)
    // the card marked on the shelf: the scene shown, else the posted one
    Q_PROPERTY(QString shelfCurrent READ shelfCurrent NOTIFY activePieceChanged)
    // each {id, title, piece}
    Q_PROPERTY(QVariantList shelfPieces READ shelfPiecesValue NOTIFY shelfPiecesChanged)
    Q_PROPERTY(int shelfCount READ shelfCount NOTIFY shelfPiecesChanged)
    Q_PROPERTY(QString shelfRoute READ shelfRoute NOTIFY showAnimatedChanged)
    Q_PROPERTY(QString heroKey READ heroKey NOTIFY heroKeyChanged)

public:
    using QObject::QObject;

    // The scene posted on the desktop (or remembered as posted), else the
    // one being posed.
    static std::optional<Piece> current(const Catalog &catalog, const WallpaperService &wallpaper);
    // The focus when the catalogue holds it, else `current`.
    static std::optional<Piece> active(const Catalog &catalog, const std::optional<QString> &focus,
                                       const std::optional<Piece> &current);
    // The animated or the living scenes in title order, the posted one first.
    static QList<Piece> shelfList(const QList<Piece> &pieces, bool animated, const std::optional<QString> &currentId);
    static QString heroKey(const std::optional<Piece> &active, qsizetype count, const SkyContext *sky);

    Catalog *catalog() const;
    void setCatalog(Catalog *catalog);
    WallpaperService *wallpaper() const;
    void setWallpaper(WallpaperService *wallpaper);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);

    bool showAnimated() const { return m_showAnimated; }
    void setShowAnimated(bool animated);
    std::optional<QString> shelfFirst() const { return m_shelfFirst; }
    void setShelfFirst(const std::optional<QString> &id);
    QString shelfFirstText() const { return m_shelfFirst.value_or(QString()); }
    void setShelfFirstText(const QString &id);
    std::optional<QString> focusedPieceId() const { return m_focus; }
    void setFocusedPieceId(const std::optional<QString> &id);
    QString focusedPieceIdText() const { return m_focus.value_or(QString()); }

    const std::optional<Piece> &activePiece() const { return m_active; }
    bool hasActivePiece() const { return m_active.has_value(); }
    QVariant activePieceValue() const;
    QString activePieceId() const { return m_active ? m_active->id : QString(); }
    QString activeTitle() const { return m_active ? m_active->title : QString(); }
    std::optional<QString> currentPieceId() const;
    QString currentPieceIdText() const { return currentPieceId().value_or(QString()); }
    QString shelfCurrent() const;
    const QList<Piece> &shelfPieces() const { return m_shelf; }
    QVariantList shelfPiecesValue() const;
    int shelfCount() const { return int(m_shelf.size()); }
    // the browse page's shelf for the tab: "animated" or "living"
    QString shelfRoute() const;
    QString heroKey() const { return m_heroKey; }

    // Moves the focus by one place on the shelf (wrapping) and scrolls the
    // row so that the focus's left neighbour starts it.
    Q_INVOKABLE void stepShelfPiece(int delta, int columns);
    // Escape outside the full-frame mode: drops a focus that is not the
    // posted scene and brings the row back to its start. False when there
    // was nothing to drop (the key then goes on to the window).
    Q_INVOKABLE bool dropFocus();
    // Poses the scene shown on every display, as asked by the user; nothing
    // while any pose runs. Not awaited: the engine reports it.
    Q_INVOKABLE void poseActive();

Q_SIGNALS:
    void catalogChanged();
    void wallpaperChanged();
    void reduceMotionChanged();
    void showAnimatedChanged();
    void shelfFirstChanged();
    void focusedPieceIdChanged();
    void activePieceChanged();
    void currentPieceIdChanged();
    void shelfPiecesChanged();
    void heroKeyChanged();
    // A new scene was posted: the hero flashes white (never with reduce motion).
    void flash();
    // The day strip's preview must end (a new posting, a step).
    void hoverEnded();
    // The row should animate its scroll to `shelfFirst` (a step, Escape),
    // unless reduce motion is on.
    void shelfScrollAnimated();

private:
    void watch();
    void refresh();
    void postedChanged();

    QPointer<Catalog> m_catalog;
    QPointer<WallpaperService> m_wallpaper;
    bool m_reduceMotion = false;
    bool m_showAnimated = false;
    std::optional<QString> m_shelfFirst;
    std::optional<QString> m_focus;
    std::optional<Piece> m_active;
    std::optional<QString> m_postedId;
    QList<Piece> m_shelf;
    QString m_heroKey;
    QList<QMetaObject::Connection> m_watch;
};
