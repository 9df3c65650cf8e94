/*
 * Describes the application to desktop shells through fixed answers, apart from the desktop entry,
 * which comes from the MprisNowPlaying it is attached to.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

namespace Platform {

class MprisNowPlaying;

// "org.mpris.MediaPlayer2": who the player is. It cannot be raised or quit
// from outside and has no track list.
class MprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    explicit MprisRootAdaptor(MprisNowPlaying *player);

    bool canQuit() const { return false; }
    bool canRaise() const { return false; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Morivane"); }
    QString desktopEntry() const;
    // Both lists are empty, in line with the player interface refusing OpenUri.
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public Q_SLOTS:
    // The interface requires these two methods; they do nothing, as CanRaise and CanQuit announce.
    void Raise() {}
    void Quit() {}

private:
    // Also the QObject parent, which deletes this adaptor; not owned here.
    MprisNowPlaying *m_player;
};

} // namespace Platform
