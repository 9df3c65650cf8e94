#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QSet>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class Defaults;
class QQmlComponent;
class QQmlEngine;
class QmlOverrides;
class QQuickWindow;
class QRect;

namespace Platform {
class TaskbarPresence;
}

// The root of what the user sees: one QML engine for every window, the
// gallery window created on demand and destroyed on close (a new one gets
// a fresh root), the first-run onboarding's sheet state, the quit request,
// and the "hideDockIcon" setting on each gallery window. `Theme` and
// `AppServices` must be provided before the first window is created.
// Main thread.
class SceneHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed out by AppServices")
    // The onboarding sheet is (to be) shown.
    Q_PROPERTY(bool showOnboarding READ showOnboarding WRITE setShowOnboarding NOTIFY showOnboardingChanged)
    // A quit was asked while the onboarding sheet showed: its dismissal quits.
    Q_PROPERTY(bool quitRequested READ quitRequested NOTIFY quitRequestedChanged)
    // A modal sheet is open in a gallery window.
    Q_PROPERTY(bool gallerySheetOpen READ gallerySheetOpen NOTIFY gallerySheetOpenChanged)

public:
    static inline const QString kHasOnboardedKey = QStringLiteral("hasOnboarded");
    static inline const QString kHideDockIconKey = QStringLiteral("hideDockIcon");
    static inline const QString kOnboardingSheet = QStringLiteral("onboarding");
    static constexpr QSize kDefaultSize{1280, 800};
    static constexpr QSize kMinimumSize{1024, 640};

    SceneHost(Defaults &defaults, Platform::TaskbarPresence &taskbar, QObject *parent = nullptr);
    ~SceneHost() override;

    QQmlEngine &engine() const { return *m_engine; }
    // Ends the application (the delegate's termination, which may wait for a
    // try-on to revert). Set by the program.
    void setTerminate(std::function<void()> terminate) { m_terminate = std::move(terminate); }

    // Creates a gallery window when none exists, and shows it.
    void openGallery();
    // The gallery window, if one exists.
    QQuickWindow *gallery() const { return m_gallery; }
    // Deletes the gallery window at once, if one exists: at quit, before
    // the services its bindings read go.
    void destroyGallery();

    bool showOnboarding() const { return m_showOnboarding; }
    void setShowOnboarding(bool show);
    bool quitRequested() const { return m_quitRequested; }
    bool gallerySheetOpen() const { return !m_sheets.isEmpty(); }

    // Closes the onboarding sheet first when it shows, and quits once it has
    // closed; otherwise quits at once.
    Q_INVOKABLE void requestQuit();
    // The gallery root's sheet host tells when a sheet opens and closes.
    Q_INVOKABLE void sheetOpened(const QString &name);
    Q_INVOKABLE void sheetClosed(const QString &name);

    // A "morivane:" link for the gallery root: handed to the root when a
    // gallery window exists, else kept until the next root takes it.
    void deliverLink(const QString &link);
    Q_INVOKABLE QString takePendingLink();

    // Where a window at `window` goes so that it shows: where it is when it
    // overlaps a screen's usable area even in part, else centred on `primary`.
    static QRect keptOnScreen(const QRect &window, const QList<QRect> &screens, const QRect &primary);

    // A window of `size` fitted to `available` and centred there.
    static QRect fittedGeometry(const QRect &available, QSize size = kDefaultSize);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void showOnboardingChanged();
    void quitRequestedChanged();
    void gallerySheetOpenChanged();
    void galleryCreated(QQuickWindow *window);
    // The gallery window's first frame is on screen.
    void galleryFirstFrame();
    void galleryDestroyed();
    void linkArrived(const QString &link);

private:
    void onboardingDismissed();
    void applyTaskbar();
    void galleryClosing();
    void keepGalleryOnScreen();

    Defaults &m_defaults;
    Platform::TaskbarPresence &m_taskbar;
    // before the engine, which uses it to its end
    std::unique_ptr<QmlOverrides> m_overrides;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQmlComponent> m_component;
    QPointer<QQuickWindow> m_gallery;
    std::function<void()> m_terminate;
    QSet<QString> m_sheets;
    QString m_pendingLink;
    bool m_showOnboarding = false;
    bool m_quitRequested = false;
    bool m_closing = false;
};
