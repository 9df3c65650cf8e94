#pragma once

#include "Model/ApplyPhase.h"
#include "Model/Piece.h"
#include "UI/Design/InterfaceClock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Catalog;
class WallpaperService;
namespace Platform {
class ClockTimer;
}

// What one scene card shows and how it reacts to the pointer: its badge,
// posted and applying state, favourite, title lines and accessibility text,
// the progress of its own pose, the thumbnail for the sky in force (loaded
// again when the sky changes) and the hover loop that starts once the
// pointer has rested on the card. Opening and posing the scene belong to
// the page around the card.
class PieceCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("Services/Catalog/Catalog.h")
    Q_MOC_INCLUDE("Services/Wallpaper/WallpaperService.h")
    // inputs
    Q_PROPERTY(QVariant piece READ pieceValue WRITE setPieceValue NOTIFY pieceChanged)
    Q_PROPERTY(Catalog *catalog READ catalog WRITE setCatalog NOTIFY catalogChanged)
    Q_PROPERTY(WallpaperService *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(QString rayonMontre READ rayonMontre WRITE setRayonMontre NOTIFY rayonMontreChanged)
    Q_PROPERTY(InterfaceClock *clock READ clock WRITE setClock NOTIFY clockChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    // The card is on screen: it loads its thumbnail; off screen it holds none.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool hovering READ isHovering WRITE setHovering NOTIFY hoveringChanged)
    // what the card shows
    Q_PROPERTY(QString pieceId READ pieceId NOTIFY pieceChanged)
    Q_PROPERTY(QString title READ title NOTIFY pieceChanged)
    Q_PROPERTY(QString categoryTitle READ categoryTitle NOTIFY pieceChanged)
    Q_PROPERTY(QString meta READ meta NOTIFY pieceChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY pieceChanged)
    Q_PROPERTY(bool isApplyingThis READ isApplyingThis NOTIFY stateChanged)
    Q_PROPERTY(bool isPosted READ isPosted NOTIFY stateChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY stateChanged)
    Q_PROPERTY(QString favoriteText READ favoriteText NOTIFY stateChanged)
    Q_PROPERTY(bool hasBadge READ hasBadge NOTIFY stateChanged)
    Q_PROPERTY(QString badgeTitle READ badgeTitle NOTIFY stateChanged)
    Q_PROPERTY(QString badgeIcon READ badgeIcon NOTIFY stateChanged)
    Q_PROPERTY(int badgeKind READ badgeKind NOTIFY stateChanged)
    Q_PROPERTY(bool hasProgress READ hasProgress NOTIFY stateChanged)
    // The bar's share of the card's width, 0.08 to 1.
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY stateChanged)
    Q_PROPERTY(QString skyKey READ skyKey NOTIFY skyKeyChanged)
    // The thumbnail file; empty while loading or when there is none.
    Q_PROPERTY(QUrl thumbnail READ thumbnail NOTIFY thumbnailChanged)
    Q_PROPERTY(QUrl localLoop READ localLoop NOTIFY localLoopChanged)
    Q_PROPERTY(bool showHoverLoop READ showHoverLoop NOTIFY showHoverLoopChanged)
    Q_PROPERTY(bool favBounce READ favBounce NOTIFY favBounceChanged)

public:
    // Values of the design system's badge kinds.
    enum BadgeKind { live = 0, glass = 1 };

    struct Badge
    {
        QString title;
        QString icon;
        BadgeKind kind = glass;
        friend bool operator==(const Badge &, const Badge &) = default;
    };

    static constexpr std::chrono::milliseconds hoverLoopWait{350};
    static constexpr std::chrono::milliseconds favBounceTime{250};
    static constexpr double minimumBar = 0.08;

    // The first badge row that applies, none when no row does. `rayon` is
    // the raw name of the shelf the page shows, or empty.
    static std::optional<Badge> badge(const Piece &piece, bool applyingThis, bool posted, const QString &rayon);
    // The pose's progress for this card, none when there is no bar.
    static std::optional<double> progress(bool applyingThis, const std::optional<ApplyPhase> &phase,
                                          const std::optional<double> &downloaded);
    static double barFraction(double progress);
    // The tag titles joined by ", ", or "image fixe".
    static QString meta(const Piece &piece);
    static QString accessibleName(const Piece &piece);

    using QObject::QObject;
    ~PieceCardModel() override;

    QVariant pieceValue() const;
    void setPieceValue(const QVariant &value);
    void setPiece(const std::optional<Piece> &piece);
    const std::optional<Piece> &piece() const { return m_piece; }
    Catalog *catalog() const;
    void setCatalog(Catalog *catalog);
    WallpaperService *engine() const;
    void setEngine(WallpaperService *engine);
    QString rayonMontre() const { return m_rayon; }
    void setRayonMontre(const QString &rayon);
    InterfaceClock *clock() const { return m_clock; }
    void setClock(InterfaceClock *clock);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool isHovering() const { return m_hovering; }
    void setHovering(bool hovering);

    QString pieceId() const { return m_piece ? m_piece->id : QString(); }
    QString title() const { return m_piece ? m_piece->title : QString(); }
    QString categoryTitle() const { return m_piece ? m_piece->category.title : QString(); }
    QString meta() const { return m_piece ? meta(*m_piece) : QString(); }
    QString accessibleName() const { return m_piece ? accessibleName(*m_piece) : QString(); }
    bool isApplyingThis() const;
    bool isPosted() const;
    bool isFavorite() const;
    QString favoriteText() const;
    bool hasBadge() const { return currentBadge().has_value(); }
    QString badgeTitle() const { return currentBadge() ? currentBadge()->title : QString(); }
    QString badgeIcon() const { return currentBadge() ? currentBadge()->icon : QString(); }
    int badgeKind() const { return currentBadge() ? currentBadge()->kind : glass; }
    std::optional<double> currentProgress() const;
    bool hasProgress() const { return currentProgress().has_value(); }
    double progressFraction() const { return barFraction(currentProgress().value_or(0)); }
    QString skyKey() const;
    QUrl thumbnail() const { return m_thumbnail; }
    QUrl localLoop() const { return m_localLoop; }
    bool showHoverLoop() const { return m_showHoverLoop; }
    bool favBounce() const { return m_favBounce; }

    // The heart: toggles the favourite, with a short bounce. No notice.
    Q_INVOKABLE void toggleFavorite();

Q_SIGNALS:
    void pieceChanged();
    void catalogChanged();
    void engineChanged();
    void rayonMontreChanged();
    void clockChanged();
    void reduceMotionChanged();
    void activeChanged();
    void hoveringChanged();
    void stateChanged();
    void skyKeyChanged();
    void thumbnailChanged();
    void localLoopChanged();
    void showHoverLoopChanged();
    void favBounceChanged();

private:
    std::optional<Badge> currentBadge() const;
    void watchEngine();
    void skyMaybeChanged();
    void reload();
    QCoro::Task<> load(quint64 generation);
    void refreshLocalLoop();
    void setThumbnail(const QUrl &url);
    void setShowHoverLoop(bool show);
    void setFavBounce(bool bounce);
    void stopHoverWait();

    std::optional<Piece> m_piece;
    QPointer<Catalog> m_catalog;
    QPointer<WallpaperService> m_engine;
    QString m_rayon;
    QPointer<InterfaceClock> m_clock;
    bool m_reduceMotion = false;
    bool m_active = false;
    bool m_hovering = false;
    bool m_showHoverLoop = false;
    bool m_favBounce = false;
    QString m_loadedKey;
    QUrl m_thumbnail;
    QUrl m_localLoop;
    quint64 m_generation = 0;
    QList<QMetaObject::Connection> m_watch;
    QPointer<Platform::ClockTimer> m_hoverWait;
    QPointer<Platform::ClockTimer> m_bounceTimer;
};
