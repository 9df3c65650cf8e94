#pragma once

#include "Services/Audio/AudioMixer.h"
#include "UI/Design/InterfaceClock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace Platform {
class ClockTimer;
}

// The current track's progress bar: its length and position, the labels,
// the bar's geometry in a track area `trackWidth` wide, and seeking by
// dragging (a press counts as a drag), by the arrow keys and by the
// accessibility actions. While the mixer plays it reads the position every
// 0.5 s of the interface clock; paused, only when the mixer changes.
// `progressChanged` tells any change of what it shows.
class MusicProgressModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AudioMixer *mixer READ mixer WRITE setMixer NOTIFY mixerChanged)
    Q_PROPERTY(InterfaceClock *clock READ clock WRITE setClock NOTIFY clockChanged)
    Q_PROPERTY(bool seekable READ seekable WRITE setSeekable NOTIFY seekableChanged)
    Q_PROPERTY(double trackWidth READ trackWidth WRITE setTrackWidth NOTIFY trackWidthChanged)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY hoveringChanged)

    Q_PROPERTY(double length READ length NOTIFY progressChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY progressChanged)
    Q_PROPERTY(double position READ position NOTIFY progressChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY progressChanged)
    Q_PROPERTY(bool interactive READ interactive NOTIFY progressChanged)
    Q_PROPERTY(bool emphasised READ emphasised NOTIFY progressChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY progressChanged)
    Q_PROPERTY(double thickness READ thickness NOTIFY progressChanged)
    Q_PROPERTY(double knobOffset READ knobOffset NOTIFY progressChanged)
    Q_PROPERTY(double playedWidth READ playedWidth NOTIFY progressChanged)
    // the knob exists only for a track with a length; it shows while emphasised
    Q_PROPERTY(bool hasKnob READ hasKnob NOTIFY progressChanged)
    Q_PROPERTY(QString positionLabel READ positionLabel NOTIFY progressChanged)
    Q_PROPERTY(QString lengthLabel READ lengthLabel NOTIFY progressChanged)
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY progressChanged)
    // a track plays or is lined up
    Q_PROPERTY(bool hasUpcoming READ hasUpcoming NOTIFY progressChanged)
    // the mixer plays: the position is read on the clock
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    static constexpr double knobSize = 10;
    static constexpr std::chrono::milliseconds refreshInterval{500};

    explicit MusicProgressModel(QObject *parent = nullptr);
    ~MusicProgressModel() override;

    AudioMixer *mixer() const { return m_mixer; }
    void setMixer(AudioMixer *mixer);
    InterfaceClock *clock() const { return m_clock; }
    void setClock(InterfaceClock *clock);
    bool seekable() const { return m_seekable; }
    void setSeekable(bool seekable);
    double trackWidth() const { return m_trackWidth; }
    void setTrackWidth(double width);
    bool hovering() const { return m_hovering; }
    void setHovering(bool hovering);

    double length() const { return m_view.length; }
    double elapsed() const { return m_view.elapsed; }
    double position() const;
    double fraction() const;
    bool interactive() const;
    bool emphasised() const;
    bool dragging() const { return m_dragging.has_value(); }
    double thickness() const;
    double usableWidth() const;
    double knobOffset() const;
    double playedWidth() const;
    bool hasKnob() const { return m_view.length > 0; }
    bool hasUpcoming() const { return m_view.upcoming; }
    QString positionLabel() const;
    QString lengthLabel() const;
    QString accessibleValue() const;
    bool refreshing() const;

    // The pointer at `x` in the track area: the knob's centre follows it.
    Q_INVOKABLE void dragTo(double x);
    // The pointer let go at `x`: seeks there, showing that place until the
    // seek has returned.
    Q_INVOKABLE void endDrag(double x);
    // The press was taken away: no seek, the bar shows the track again.
    Q_INVOKABLE void cancelDrag();
    // A key of the focused bar; true when it seeks.
    Q_INVOKABLE bool key(int key);
    // The accessibility adjust actions: ten seconds on or back.
    Q_INVOKABLE void increase();
    Q_INVOKABLE void decrease();

Q_SIGNALS:
    void mixerChanged();
    void clockChanged();
    void seekableChanged();
    void trackWidthChanged();
    void hoveringChanged();
    void progressChanged();
    void refreshingChanged();

private:
    struct View
    {
        double length = 0;
        double elapsed = 0;
        bool trackPlaying = false;
        bool upcoming = false;
        friend bool operator==(const View &, const View &) = default;
    };
    void refresh();
    void follow();
    // Runs `change` and tells `progressChanged` when what is shown changed.
    template<typename F>
    void whileWatching(F change);
    std::optional<double> fractionAt(double x) const;
    QCoro::Task<> seek(double seconds, std::optional<quint64> drag);

    QPointer<AudioMixer> m_mixer;
    QPointer<InterfaceClock> m_clock;
    QList<QMetaObject::Connection> m_links;
    QPointer<Platform::ClockTimer> m_timer;
    bool m_seekable = false;
    double m_trackWidth = 0;
    bool m_hovering = false;
    std::optional<double> m_dragging;
    // each drag's number: only the newest drag's seek clears the dragged place
    quint64 m_drag = 0;
    bool m_pressed = false;
    View m_view;
};
