#pragma once

#include <QString>

#include <memory>

namespace Platform {

class DesktopPictures;
class Displays;
class LinuxDisplays;

// The displays and the desktop pictures of this Linux session, installed as
// the application's facilities for as long as this object lives.
class LinuxDesktopFacilities
{
public:
    LinuxDesktopFacilities();
    ~LinuxDesktopFacilities();
    LinuxDesktopFacilities(const LinuxDesktopFacilities &) = delete;
    LinuxDesktopFacilities &operator=(const LinuxDesktopFacilities &) = delete;

    // The desktop whose pictures are set ("GNOME", "X11", …).
    QString desktopName() const { return m_desktopName; }
    Displays &displays() const;
    DesktopPictures &pictures() const { return *m_pictures; }

private:
    std::unique_ptr<LinuxDisplays> m_displays;
    std::unique_ptr<DesktopPictures> m_pictures;
    QString m_desktopName;
};

} // namespace Platform
