#pragma once

#include "Platform/DesktopPictures.h"

#include "DesktopPictureMemory.h"
#include "SerialCalls.h"

#include <chrono>
#include <functional>

namespace Platform {

// GNOME, Cinnamon and MATE: one picture for all displays, kept in GSettings
// and set with the `gsettings` program. Displays that show different
// pictures get one picture composed across them, shown spanned; otherwise
// the picture itself, zoomed to fill. A picture we make always gets a new
// file name, since the desktop ignores an update that names the same file.
// The program is found on $PATH at each call; one that does not end within
// the time-out is killed and the call fails.
class GSettingsDesktopPictures : public DesktopPictures
{
public:
    enum class Flavor { Gnome, Cinnamon, Mate };
    using Layout = std::function<QList<DisplayInfo>()>;

    // `layout` gives every connected display and is called from any thread.
    GSettingsDesktopPictures(Flavor flavor, Layout layout);

    QCoro::Task<std::optional<QUrl>> currentPicture(DisplayInfo display) override;
    QCoro::Task<SetResult> setPicture(QUrl file, DisplayInfo display) override;
    QStringList systemPictureFolders() const override;

    // How long each run of `gsettings` may take (15 s unless a test says).
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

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

    QCoro::Task<std::optional<QString>> get(QString schema, QString key) const;
    // Nothing when set, else the reason.
    QCoro::Task<std::optional<QString>> set(QString schema, QString key, QString value) const;
    // What the desktop shows now, as the text of its setting.
    QCoro::Task<std::optional<QString>> shownValue() const;
    QString valueFor(const QString &path) const;
    std::optional<QUrl> urlFor(const QString &value) const;
    QList<DisplayInfo> displaysWith(const DisplayInfo &display) const;
    bool spanStillFits(const QList<DisplayInfo> &displays, const QString &value) const;

    Flavor m_flavor;
    Profile m_profile;
    Layout m_layout;
    std::chrono::milliseconds m_timeout{15000};
    SerialCalls m_calls;
    DesktopPictureMemory m_memory;
};

} // namespace Platform
