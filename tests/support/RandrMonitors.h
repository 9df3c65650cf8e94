#pragma once

#include "Await.h"
#include "XClient.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QStringList>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// Arranges RandR monitors and EDIDs on the test X display (one Xvfb screen
// can carry several monitors, which Qt shows as separate screens), and puts
// everything back as it was when it goes.
class RandrMonitors
{
public:
    RandrMonitors() = default;
    ~RandrMonitors()
    {
        for (const auto &name : m_monitors)
            xrandr({QStringLiteral("--delmonitor"), name});
        for (const auto output : m_edids)
            removeEdid(output);
        m_x.sync();
        waitForScreens([] { return true; });
    }

    RandrMonitors(const RandrMonitors &) = delete;
    RandrMonitors &operator=(const RandrMonitors &) = delete;

    // `output` is an output's name, or empty for a monitor on no output.
    // Xvfb refuses to redefine a monitor in place: it is deleted first.
    bool setMonitor(const QString &name, const QRect &r, const QString &output, bool primary = false)
    {
        if (m_monitors.contains(name))
            deleteMonitor(name);
        else
            m_monitors.append(name);
        // geometry as width/mm x height/mm + x + y, 96 dpi
        const auto geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                  .arg(r.width())
                                  .arg(r.width() * 254 / 960)
                                  .arg(r.height())
                                  .arg(r.height() * 254 / 960)
                                  .arg(r.x())
                                  .arg(r.y());
        return xrandr({QStringLiteral("--setmonitor"), (primary ? QStringLiteral("*") : QString()) + name, geometry,
                       output.isEmpty() ? QStringLiteral("none") : output});
    }

    bool deleteMonitor(const QString &name) { return xrandr({QStringLiteral("--delmonitor"), name}); }

    xcb_randr_output_t output(const QString &name) const
    {
        xcb_randr_output_t found = 0;
        xcb_connection_t *const c = m_x.connection();
        auto *resources = xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, m_x.root()), nullptr);
        if (!resources)
            return 0;
        const auto *outputs = xcb_randr_get_screen_resources_current_outputs(resources);
        for (int i = 0; i < xcb_randr_get_screen_resources_current_outputs_length(resources); ++i) {
            auto *info = xcb_randr_get_output_info_reply(c, xcb_randr_get_output_info(c, outputs[i], 0), nullptr);
            if (info && QByteArray(reinterpret_cast<const char *>(xcb_randr_get_output_info_name(info)),
                                   xcb_randr_get_output_info_name_length(info))
                    == name.toUtf8())
                found = outputs[i];
            std::free(info);
        }
        std::free(resources);
        return found;
    }

    void setEdid(xcb_randr_output_t output, const QByteArray &edid)
    {
        if (!m_edids.contains(output))
            m_edids.append(output);
        xcb_randr_change_output_property(m_x.connection(), output, edidAtom(), XCB_ATOM_INTEGER, 8, XCB_PROP_MODE_REPLACE,
                                         uint32_t(edid.size()), edid.constData());
        sync();
    }
    void removeEdid(xcb_randr_output_t output)
    {
        xcb_randr_delete_output_property(m_x.connection(), output, edidAtom());
        sync();
    }

    // Waits until Qt's screens agree with the predicate, and a little more
    // for the change to settle.
    template<typename Predicate>
    static bool waitForScreens(Predicate predicate)
    {
        const bool ok = waitUntil(predicate, std::chrono::seconds(10));
        spin(std::chrono::milliseconds(100));
        return ok;
    }
    static QStringList screenNames()
    {
        QStringList names;
        for (const auto *screen : QGuiApplication::screens())
            names.append(screen->name());
        return names;
    }

private:
    xcb_atom_t edidAtom() const { return m_x.atom("EDID"); }
    void sync() const { m_x.sync(); }

    static bool xrandr(const QStringList &arguments)
    {
        QProcess p;
        p.start(QStringLiteral("xrandr"), arguments);
        return p.waitForFinished(10000) && p.exitCode() == 0;
    }

    XClient m_x;
    QStringList m_monitors;
    QList<xcb_randr_output_t> m_edids;
};
