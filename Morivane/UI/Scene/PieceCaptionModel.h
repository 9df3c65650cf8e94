#pragma once

#include "Model/ApplyPhase.h"
#include "Platform/Displays.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

#include "Services/Wallpaper/DesktopPreview.h"

#include "UI/Scene/PieceExplorer.h"
class WallpaperService;

// The scene page's caption and its actions row: the category, the badges,
// what is left to download, how the scene runs on the desktop once posted,
// and posing it on every display or on one, trying it on for 60 seconds,
// the favourite mark. Everything follows the explorer's scene and services
// and the try-on controller.
class PieceCaptionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("UI/Scene/PieceExplorer.h")
    Q_MOC_INCLUDE("Services/Wallpaper/DesktopPreview.h")
    Q_PROPERTY(PieceExplorer *explorer READ explorer WRITE setExplorer NOTIFY servicesChanged)
    Q_PROPERTY(DesktopPreview *tryOn READ tryOn WRITE setTryOn NOTIFY servicesChanged)

    Q_PROPERTY(QString categoryTitle READ categoryTitle NOTIFY changed)
    Q_PROPERTY(bool hasLivingMark READ hasLivingMark NOTIFY changed)
    Q_PROPERTY(bool isAnimated READ isAnimated NOTIFY changed)
    Q_PROPERTY(QString livingTitle READ livingTitle CONSTANT)
    Q_PROPERTY(QString animatedTitle READ animatedTitle CONSTANT)
    Q_PROPERTY(QString factsLine READ factsLine NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLineText NOTIFY changed)
    Q_PROPERTY(bool hasStatusLine READ hasStatusLine NOTIFY changed)

    Q_PROPERTY(bool posing READ posing NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool isCurrent READ isCurrent NOTIFY changed)
    Q_PROPERTY(bool showsPostedPill READ showsPostedPill NOTIFY changed)
    Q_PROPERTY(QString poseTitle READ poseTitleText NOTIFY changed)
    // a number from 0 to 1, undefined without progress
    Q_PROPERTY(QVariant poseProgress READ poseProgressValue NOTIFY changed)
    Q_PROPERTY(bool poseEnabled READ poseEnabled NOTIFY changed)
    Q_PROPERTY(QStringList screenTitles READ screenTitles NOTIFY changed)
    Q_PROPERTY(bool hasScreenMenu READ hasScreenMenu NOTIFY changed)
    Q_PROPERTY(bool showsTryOn READ showsTryOn NOTIFY changed)
    Q_PROPERTY(bool tryOnEnabled READ tryOnEnabled NOTIFY changed)
    Q_PROPERTY(QString tryOnHelp READ tryOnHelp CONSTANT)
    Q_PROPERTY(bool showsFavorite READ showsFavorite NOTIFY changed)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY changed)

public:
    explicit PieceCaptionModel(QObject *parent = nullptr);

    PieceExplorer *explorer() const { return m_explorer; }
    void setExplorer(PieceExplorer *explorer);
    DesktopPreview *tryOn() const { return m_tryOn; }
    void setTryOn(DesktopPreview *tryOn);

    QString categoryTitle() const;
    bool hasLivingMark() const;
    bool isAnimated() const;
    static QString livingTitle();
    static QString animatedTitle();
    QString factsLine() const;
    std::optional<QString> statusLine() const;
    QString statusLineText() const { return statusLine().value_or(QString()); }
    bool hasStatusLine() const { return statusLine().has_value(); }

    bool posing() const;
    bool busy() const;
    bool isCurrent() const;
    bool showsPostedPill() const { return isCurrent() && !posing(); }
    QString poseTitleText() const;
    std::optional<double> poseProgressFraction() const;
    QVariant poseProgressValue() const;
    bool poseEnabled() const { return !busy() || posing(); }
    // the displays in system order, each "<name>" or "<name> — <posted title>"
    QStringList screenTitles() const;
    bool hasScreenMenu() const { return screenTitles().size() >= 2; }
    bool showsTryOn() const { return !isCurrent(); }
    bool tryOnEnabled() const;
    static QString tryOnHelp();
    bool showsFavorite() const;
    bool isFavorite() const;

    // The pose button's label and fill for the engine's state.
    static QString poseTitle(bool posing, const std::optional<ApplyPhase> &phase, std::optional<double> download);
    static std::optional<double> poseProgress(bool posing, const std::optional<ApplyPhase> &phase,
                                              std::optional<double> download);
    // The menu title of a display: its name, and " — " with the title of the
    // scene posted on it.
    static QString screenLabel(const Platform::DisplayInfo &display, const WallpaperService &wallpaper);
    // The status line's text, from the engine's state.
    static std::optional<QString> statusLine(bool isCurrent, bool animated, const std::optional<QString> &pauseReason,
                                             bool playing, bool saverInstalled,
                                             const std::optional<QString> &livingStateLabel);

    // Poses the scene on every display, or on the display at `index` of
    // the menu's order; nobody waits.
    Q_INVOKABLE void poseEverywhere();
    Q_INVOKABLE void poseOn(int index);
    Q_INVOKABLE void tryOnDesktop();
    Q_INVOKABLE void toggleFavorite();
    // Poses the page's scene on `screens`: an unpinned forced sky is given
    // back to the real sun and weather first.
    QCoro::Task<bool> apply(QList<Platform::DisplayInfo> screens);

Q_SIGNALS:
    void servicesChanged();
    void changed();

private:
    void connectServices();

    QPointer<PieceExplorer> m_explorer;
    QPointer<DesktopPreview> m_tryOn;
    QList<QMetaObject::Connection> m_connections;
};
