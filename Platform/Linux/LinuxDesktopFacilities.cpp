/*
 * Builds the display list and the picture setter that suits the session, then publishes both
 * through the Facility slots and withdraws them at the end.
 */
#include "LinuxDesktopFacilities.h"

#include "LinuxDesktopPictures.h"
#include "LinuxDisplays.h"
#include "Platform/Facility.h"

namespace Platform {

LinuxDesktopFacilities::LinuxDesktopFacilities()
    : m_displays(std::make_unique<LinuxDisplays>())
{
    const auto desktop = LinuxDesktopPictures::choose(LinuxDesktopPictures::currentSession());
    m_desktopName = LinuxDesktopPictures::name(desktop);
    // The lambda keeps a bare pointer, so the displays must outlive the pictures: m_displays is
    // declared first and therefore destroyed last.
    auto *displays = m_displays.get();
    m_pictures = LinuxDesktopPictures::create(desktop, [displays] { return displays->snapshot(); });
    Facility<Displays>::install(m_displays.get());
    Facility<DesktopPictures>::install(m_pictures.get());
}

Displays &LinuxDesktopFacilities::displays() const
{
    return *m_displays;
}

LinuxDesktopFacilities::~LinuxDesktopFacilities()
{
    // A slot is emptied only while it still holds our object; one that was replaced meanwhile
    // stays.
    if (Facility<DesktopPictures>::find() == m_pictures.get())
        Facility<DesktopPictures>::install(nullptr);
    if (Facility<Displays>::find() == m_displays.get())
        Facility<Displays>::install(nullptr);
}

} // namespace Platform
