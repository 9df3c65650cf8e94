#pragma once

#include "Model/Ambiance.h"
#include "Model/DayMoment.h"
#include "Model/MusicStyle.h"
#include "Model/MusicTrack.h"
#include "Model/Season.h"
#include "Model/Weather.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "Services/Audio/AudioLibrary.h"
#include "UI/Scene/PieceExplorer.h"

class AudioMixer;

// The scene page's sound line: what the scene sounds like in the explored
// state, and the one pill that previews it, pauses the scene's ambiance or
// makes the scene the mixer's source. A running preview follows the
// explored weather, position and season.
class PieceSoundLine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("UI/Scene/PieceExplorer.h")
    Q_MOC_INCLUDE("Services/Audio/AudioLibrary.h")
    Q_PROPERTY(PieceExplorer *explorer READ explorer WRITE setExplorer NOTIFY servicesChanged)
    Q_PROPERTY(AudioLibrary *library READ library WRITE setLibrary NOTIFY servicesChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(QString musicText READ musicText NOTIFY changed)
    Q_PROPERTY(QString soundsText READ soundsText NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)

public:
    // The sky the page explores, as the line hears it.
    struct Explored
    {
        Weather weather = Weather::clair;
        QString position;
        DayMoment moment = DayMoment::jour;
        Season season = Season::ete;
        bool cold = false;
        friend bool operator==(const Explored &, const Explored &) = default;
    };

    explicit PieceSoundLine(QObject *parent = nullptr);

    PieceExplorer *explorer() const { return m_explorer; }
    void setExplorer(PieceExplorer *explorer);
    AudioLibrary *library() const { return m_library; }
    void setLibrary(AudioLibrary *library);

    // The catalogue holds sounds.
    bool shown() const;
    Explored explored() const;
    Ambiance ambiance() const;
    // The page explores a state of its own that is not pinned.
    bool differs() const;
    bool previewingThis() const;
    bool live() const;
    bool active() const { return previewingThis() || live(); }
    bool enabled() const;
    QString musicText() const;
    QString soundsText() const;
    QString help() const;
    QString accessibleName() const;

    // "<track> · <style>", the style alone, or "Aucune musique".
    static QString musicWords(const std::optional<MusicTrack> &track, std::optional<MusicStyle> style);
    // The titles joined with ", ", or "aucun son".
    static QString soundWords(const QStringList &titles);

    // The pill: ends this scene's preview, pauses the live ambiance, makes
    // the scene the source, or starts a preview of the explored state.
    Q_INVOKABLE void tap();

Q_SIGNALS:
    void servicesChanged();
    void changed();

private:
    AudioMixer *mixer() const;
    void connectServices();
    void explorerChanged();

    QPointer<PieceExplorer> m_explorer;
    QPointer<AudioLibrary> m_library;
    QList<QMetaObject::Connection> m_connections;
    std::optional<Explored> m_seen;
};
