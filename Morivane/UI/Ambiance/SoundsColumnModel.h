#pragma once

#include "Model/Sound.h"
#include "UI/Ambiance/AmbianceModel.h"
#include "UI/Ambiance/KeyedRows.h"
#include "UI/Ambiance/SoundFamily.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The studio's sounds column: the sounds the user may pick, narrowed to the
// page's chosen family, in order (the scene's own first, then by title as a
// file browser sorts), each with its level, loading state and second line;
// the family filters with their counts; the sounds switch's percentage. It
// writes only the page's chosen family; the tiles' clicks and drags are
// mixer calls.
class SoundsColumnModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AmbianceModel *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(bool soundsOn READ soundsOn NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    // each {family, label, count, chosen}: the families worth a pill
    Q_PROPERTY(QVariantList filters READ filters NOTIFY changed)
    // each {id, title, symbol, on, volume, state, subtitle}; `state` is
    // "preparing", "unavailable" or "ready"
    Q_PROPERTY(QAbstractListModel *sounds READ sounds CONSTANT)

public:
    explicit SoundsColumnModel(QObject *parent = nullptr);

    AmbianceModel *page() const { return m_page; }
    void setPage(AmbianceModel *page);

    bool soundsOn() const { return m_state.soundsOn; }
    int percent() const { return m_state.percent; }
    QString percentText() const;
    QVariantList filters() const { return m_state.filters; }
    KeyedRows *sounds() const { return m_sounds; }

    // The sounds shown for a family, in their order.
    QList<Sound> allSounds(SoundFamily family) const;
    // A tile's second line, given the sounds the weather brought.
    QString subtitle(const Sound &sound, const QSet<QString> &weather) const;
    // The grid's columns for the column's width.
    Q_INVOKABLE static int columns(double width) { return width >= 465 ? 3 : 2; }

    Q_INVOKABLE void chooseFamily(const QString &family);
    // A tile's click: the sound leaves what plays, or joins it at 0.6.
    Q_INVOKABLE void toggle(const QString &soundID);
    // A tile's drag: the sound's level, joining what plays when it was not in it.
    Q_INVOKABLE void changeVolume(const QString &soundID, double volume);

Q_SIGNALS:
    void pageChanged();
    void changed();

private:
    struct State
    {
        bool soundsOn = false;
        int percent = 0;
        QVariantList filters;
        friend bool operator==(const State &, const State &) = default;
    };
    void relink();
    void refresh();

    QPointer<AmbianceModel> m_page;
    QList<QMetaObject::Connection> m_links;
    State m_state;
    KeyedRows *m_sounds;
};
