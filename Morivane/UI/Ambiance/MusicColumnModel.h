#pragma once

#include "Model/MusicStyle.h"
#include "UI/Ambiance/AmbianceModel.h"
#include "UI/Ambiance/KeyedRows.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The studio's music column: the share of the studio's width, the header's
// switch, percentage and pills, one cover card per music family of the
// catalogue and the drawer of one family's tracks. It reads the mixer and
// the catalogues through the page and writes only the page's open drawer
// (`AmbianceModel::expandedStyle`); every other action is one mixer call.
class MusicColumnModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AmbianceModel *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(bool musicOn READ musicOn NOTIFY changed)
    // no family, or the switch off: "Sons seuls" is the chosen pill
    Q_PROPERTY(bool musicOff READ musicOff NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    // the family of what plays, empty for none (then no "Titres ›" pill)
    Q_PROPERTY(QString currentStyle READ currentStyle NOTIFY changed)
    Q_PROPERTY(QString tracksHelp READ tracksHelp NOTIFY changed)
    Q_PROPERTY(QString drawerTitle READ drawerTitle NOTIFY changed)
    // each {style, title, note, current, accessibleName, cover}; `cover` is
    // the scene whose artwork the card shows, or nothing
    Q_PROPERTY(QAbstractListModel *styles READ styles CONSTANT)
    // the open family's tracks: each {id, number, title, duration, current}
    Q_PROPERTY(QAbstractListModel *tracks READ tracks CONSTANT)

public:
    explicit MusicColumnModel(QObject *parent = nullptr);

    AmbianceModel *page() const { return m_page; }
    void setPage(AmbianceModel *page);

    bool musicOn() const { return m_state.musicOn; }
    bool musicOff() const { return m_state.musicOff; }
    int percent() const { return m_state.percent; }
    QString percentText() const;
    QString currentStyle() const { return m_state.currentStyle; }
    QString tracksHelp() const { return m_state.tracksHelp; }
    QString drawerTitle() const { return m_state.drawerTitle; }
    KeyedRows *styles() const { return m_styles; }
    KeyedRows *tracks() const { return m_tracks; }

    // The studio's row of width `width`: the music column's width, the
    // width the sounds column is built for, and the music slider's width.
    Q_INVOKABLE static int musicWidth(double width);
    Q_INVOKABLE static int soundsWidth(double width);
    Q_INVOKABLE static int sliderWidth(double musicWidth);

    // The second line of a family's card.
    QString styleNote(MusicStyle style) const;

    // "Sons seuls": music back on (with a family when there was none), or
    // the family dropped.
    Q_INVOKABLE void soundsOnly();
    // A card: music on, then the current card opens its drawer and another
    // family is chosen.
    Q_INVOKABLE void chooseCard(const QString &style);
    // "Titres ›": the drawer of what plays.
    Q_INVOKABLE void openTracks();
    Q_INVOKABLE void closeDrawer();
    Q_INVOKABLE void playTrack(const QString &trackID);

Q_SIGNALS:
    void pageChanged();
    void changed();

private:
    struct State
    {
        bool musicOn = false;
        bool musicOff = true;
        int percent = 0;
        QString currentStyle;
        QString tracksHelp;
        QString drawerTitle;
        friend bool operator==(const State &, const State &) = default;
    };
    void relink();
    void refresh();

    QPointer<AmbianceModel> m_page;
    QList<QMetaObject::Connection> m_links;
    State m_state;
    KeyedRows *m_styles;
    KeyedRows *m_tracks;
};
