#pragma once

#include "Platform/DesktopPictures.h"

#include "DesktopPictureMemory.h"

#include <QMutex>

#include <functional>

namespace Platform {

// GNOME, Cinnamon and MATE: one picture for all displays, kept in GSettings
// and set with the `gsettings` program. Displays that show different
// pictures get one picture composed across them, shown spanned; otherwise
// the picture itself, zoomed to fill. A picture we make always gets a new
// file name, since the desktop ignores an update that names the same file.
class GSettingsDesktopPictures : public DesktopPictures
{
public:
    enum class Flavor { Gnome, Cinnamon, Mate };
    using Layout = std::function<QList<DisplayInfo>()>;

    // `layout` gives every connected display and is called from any thread.
    GSettingsDesktopPictures(Flavor flavor, Layout layout);

    std::optional<QUrl> currentPicture(const DisplayInfo &display) override;
    bool setPicture(const QUrl &file, const DisplayInfo &display, QString *error) override;
    QStringList systemPictureFolders() const override;

    // The text form of a GVariant string, and back (exposed for tests).
    static QString gvariantString(const QString &text);
    static std::optional<QString> parseGVariantString(const QString &printed);

private:
    struct Profile
    {
        QString schema;
        QString pictureKey;
        bool pictureKeyIsPath = false;
        QString darkKey;       // empty when the desktop has none
        QString lockSchema;    // empty when the lock screen follows the desktop by itself
        QString picturesFolder;
    };
    static Profile profile(Flavor flavor);

    std::optional<QString> get(const QString &schema, const QString &key, QString *error) const;
    bool set(const QString &schema, const QString &key, const QString &value, QString *error) const;
    // What the desktop shows now, as the text of its setting.
    std::optional<QString> shownValue() const;
    QString valueFor(const QString &path) const;
    std::optional<QUrl> urlFor(const QString &value) const;
    QList<DisplayInfo> displaysWith(const DisplayInfo &display) const;
    bool spanStillFits(const QList<DisplayInfo> &displays, const QString &value) const;

    Flavor m_flavor;
    Profile m_profile;
    Layout m_layout;
    QMutex m_mutex;
    DesktopPictureMemory m_memory;
};

} // namespace Platform
