#pragma once

#include "WidgetEntry.h"
#include "WidgetFamily.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace Platform {
class Clock;
class ClockTimer;
} // namespace Platform

// Every rule of the widget's faces for one entry and one family: which face
// shows, the veil over the thumbnail, the texts and their fallbacks, the
// buttons' states, the tiles and choices in their order and limits, and the
// live texts, which tick once a second from the entry's dates while one of
// them shows. The QML beside it only lays out and draws. The buttons run the
// widget's intents without blocking the window.
class NowModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the widget's window")

    Q_PROPERTY(QString family READ familyWord CONSTANT)
    Q_PROPERTY(QString face READ shownFace NOTIFY changed)
    Q_PROPERTY(bool isLarge READ isLarge CONSTANT)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor onAmber READ onAmber CONSTANT)
    Q_PROPERTY(QColor base READ base CONSTANT)
    Q_PROPERTY(qreal inset READ inset CONSTANT)

    Q_PROPERTY(bool hasThumb READ hasThumb NOTIFY changed)
    Q_PROPERTY(int thumbGeneration READ thumbGeneration NOTIFY changed)
    Q_PROPERTY(qreal veilOpacity READ veilOpacity NOTIFY changed)
    Q_PROPERTY(QVariantList veilStops READ veilStops NOTIFY changed)

    Q_PROPERTY(QString pieceTitle READ pieceTitle NOTIFY changed)
    Q_PROPERTY(QString momentLine READ momentLine NOTIFY changed)
    Q_PROPERTY(QString musicLine READ musicLine NOTIFY changed)
    Q_PROPERTY(QString soundsLine READ soundsLine NOTIFY changed)

    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
    Q_PROPERTY(QString playSymbol READ playSymbol NOTIFY changed)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canSkip READ canSkip NOTIFY changed)

    Q_PROPERTY(bool progressLive READ progressLive NOTIFY changed)
    Q_PROPERTY(QString progressStart READ progressStart NOTIFY changed)
    Q_PROPERTY(QString progressEnd READ progressEnd NOTIFY changed)
    Q_PROPERTY(qreal progressValue READ progressValue NOTIFY changed)
    Q_PROPERTY(qreal progressOpacity READ progressOpacity NOTIFY changed)

    Q_PROPERTY(int activeCount READ activeCount NOTIFY changed)
    Q_PROPERTY(QString activeText READ activeText NOTIFY changed)
    Q_PROPERTY(QString soundsDetail READ soundsDetail NOTIFY changed)
    Q_PROPERTY(QString musicTab READ musicTab NOTIFY changed)
    Q_PROPERTY(QString musicTabValue READ musicTabValue NOTIFY changed)
    Q_PROPERTY(bool timerSet READ timerSet NOTIFY changed)
    Q_PROPERTY(QString timerText READ timerText NOTIFY changed)
    Q_PROPERTY(QString timerTabText READ timerTabText NOTIFY changed)
    Q_PROPERTY(QString timerTabValue READ timerTabValue NOTIFY changed)

    Q_PROPERTY(QVariantList soundTiles READ soundTiles NOTIFY changed)
    Q_PROPERTY(int tileColumns READ tileColumns CONSTANT)
    Q_PROPERTY(qreal tileHeight READ tileHeight CONSTANT)
    Q_PROPERTY(QVariantList timerChoices READ timerChoices NOTIFY changed)
    Q_PROPERTY(QString timerNoteBefore READ timerNoteBefore NOTIFY changed)
    Q_PROPERTY(QString timerNoteBold READ timerNoteBold NOTIFY changed)
    Q_PROPERTY(QString timerNoteAfter READ timerNoteAfter NOTIFY changed)

    Q_PROPERTY(bool ticking READ isTicking NOTIFY changed)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    // The colours of full colour, the one rendering mode here.
    static QColor ink() { return QColor::fromRgbF(0.961f, 0.937f, 0.902f); }
    static QColor amber() { return QColor::fromRgbF(0.941f, 0.655f, 0.239f); }
    static QColor onAmber() { return QColor::fromRgbF(0.090f, 0.071f, 0.039f); }
    static QColor base() { return QColor::fromRgbF(0.055f, 0.063f, 0.075f); }

    struct TimerChoice
    {
        int minutes;
        QString label;
    };
    static QList<TimerChoice> timerChoiceList();

    NowModel(WidgetFamily family, Platform::Clock &clock, QObject *parent = nullptr);

    void setEntry(WidgetEntry entry);
    const WidgetEntry &entry() const { return m_entry; }
    WidgetFamily widgetFamily() const { return m_family; }

    // "empty" without a snapshot; otherwise "sounds", "timer" or "play"
    // (the small widget always plays).
    QString shownFace() const;
    QString familyWord() const { return WidgetFamilies::toRaw(m_family); }
    bool isLarge() const { return m_family == WidgetFamily::Large; }
    qreal inset() const { return m_family == WidgetFamily::Small ? 14 : 16; }

    bool hasThumb() const { return !m_entry.thumb.isNull(); }
    int thumbGeneration() const { return m_thumbGeneration; }
    // The whole veil at one opacity, or 0 when `veilStops` draws it (or there is none).
    qreal veilOpacity() const;
    // {position, opacity} from top to bottom; empty when the veil is plain or absent.
    QVariantList veilStops() const;

    QString pieceTitle() const;
    QString momentLine() const;
    QString musicLine() const;
    QString soundsLine() const;

    bool isPlaying() const;
    QString playSymbol() const;
    QString playLabel() const;
    bool canGoBack() const;
    bool canSkip() const;

    bool progressLive() const;
    QString progressStart() const;
    QString progressEnd() const;
    qreal progressValue() const;
    qreal progressOpacity() const;

    int activeCount() const;
    QString activeText() const;
    QString soundsDetail() const;
    // "inert" without music in the ambiance, else "on" or "off"
    QString musicTab() const;
    QString musicTabValue() const;
    bool timerSet() const;
    // The sleep timer's text: the live countdown, the frozen time of a paused
    // timer, or empty.
    QString timerText() const;
    QString timerTabText() const;
    QString timerTabValue() const;

    // {id, title, on, symbol} in the face's order, up to the family's limit.
    QVariantList soundTiles() const;
    int tileColumns() const { return isLarge() ? 3 : 4; }
    int tileLimit() const { return isLarge() ? 12 : 8; }
    qreal tileHeight() const { return isLarge() ? 56 : 44; }
    // {minutes, label, highlighted}
    QVariantList timerChoices() const;
    QString timerNote() const; // the whole sentence
    QString timerNoteBefore() const;
    QString timerNoteBold() const;
    QString timerNoteAfter() const;

    bool isTicking() const;
    bool isBusy() const { return m_busy > 0; }

    // Minutes and seconds of `seconds`, "%d:%02d", minutes not folded into
    // hours; below 0 (or not a number) is 0, above 99 hours is 99 hours.
    static QString clock(double seconds);
    // A live timer's text: "m:ss", or "h:mm:ss" from an hour on.
    static QString liveText(double seconds);

    Q_INVOKABLE void playPause();
    Q_INVOKABLE void previousTrack();
    Q_INVOKABLE void nextTrack();
    Q_INVOKABLE void toggleMusic();
    Q_INVOKABLE void toggleSound(const QString &soundID);
    Q_INVOKABLE void setTimer(int minutes);
    Q_INVOKABLE void showFace(const QString &face);
    // The icon font's name of a system symbol.
    Q_INVOKABLE QString icon(const QString &symbol) const;
    // The small widget's tap: the application's ambiance page.
    Q_INVOKABLE void openApplication();

Q_SIGNALS:
    void changed();
    void busyChanged();
    // A button's action is done: the timeline is to be rebuilt.
    void actionFinished();

private:
    double liveNow() const;
    double progressStartSeconds() const;
    void updateTicking();
    QCoro::Task<> run(QCoro::Task<> action);

    WidgetFamily m_family;
    Platform::Clock &m_clock;
    Platform::ClockTimer *m_tick = nullptr;
    WidgetEntry m_entry;
    int m_thumbGeneration = 0;
    int m_busy = 0;
};
