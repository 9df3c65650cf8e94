/*
 * Changes the monitors and EDIDs of the X display for a test and undoes the changes in the
 * destructor. Monitors are set and deleted by running the xrandr program, while outputs are looked
 * up and EDIDs written over a connection of its own. Both kinds of change are noted in lists,
 * which the destructor walks through. The X server handles the changes apart from Qt, so a test
 * calls waitForScreens before it relies on Qt's list of screens.
 */
#pragma once

#include "Await.h"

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
    RandrMonitors()
        : m_c(xcb_connect(nullptr, nullptr))
    {
        // The root window of the display's first screen, which the requests for outputs refer to.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }

    ~RandrMonitors()
    {
        for (const auto &name : m_monitors)
            xrandr({QStringLiteral("--delmonitor"), name});
        for (const auto output : m_edids)
            removeEdid(output);
        xcb_disconnect(m_c);
        // The predicate asks for nothing in particular; what counts is the settling time, in which
        // Qt can take in the removed monitors before the next test.
        waitForScreens([] { return true; });
    }

    RandrMonitors(const RandrMonitors &) = delete;
    RandrMonitors &operator=(const RandrMonitors &) = delete;

    // `output` is an output's name, or empty for a monitor on no output.
    // Xvfb refuses to redefine a monitor in place: it is deleted first.
    bool setMonitor(const QString &name, const QRect &r, const QString &output, bool primary = false)
    {
        // A name is noted once, however often its monitor is set, so the destructor deletes it
        // once.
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
        // In xrandr's syntax a leading * makes the monitor the primary one, and none stands for no
        // output. A rectangle of 1920 by 1080 at 0,0 gives 1920/508x1080/285+0+0, as the integer
        // division drops the fraction of 285.75 mm.
        return xrandr({QStringLiteral("--setmonitor"), (primary ? QStringLiteral("*") : QString()) + name, geometry,
                       output.isEmpty() ? QStringLiteral("none") : output});
    }

    bool deleteMonitor(const QString &name) { return xrandr({QStringLiteral("--delmonitor"), name}); }

    // Gives 0 when the server does not answer or no output has this name.
    xcb_randr_output_t output(const QString &name) const
    {
        xcb_randr_output_t found = 0;
        auto *resources = xcb_randr_get_screen_resources_current_reply(
            m_c, xcb_randr_get_screen_resources_current(m_c, m_root), nullptr);
        if (!resources)
            return 0;
        const auto *outputs = xcb_randr_get_screen_resources_current_outputs(resources);
        for (int i = 0; i < xcb_randr_get_screen_resources_current_outputs_length(resources); ++i) {
            auto *info = xcb_randr_get_output_info_reply(m_c, xcb_randr_get_output_info(m_c, outputs[i], 0), nullptr);
            // The name lies inside the reply without a terminating null, so its length is needed
            // and it has to be compared before the reply is freed.
            if (info && QByteArray(reinterpret_cast<const char *>(xcb_randr_get_output_info_name(info)),
                                   xcb_randr_get_output_info_name_length(info))
                    == name.toUtf8())
                found = outputs[i];
            std::free(info);
        }
        std::free(resources);
        return found;
    }

    // Replaces the whole property with the given bytes and notes the output once, so that the
    // destructor removes the EDID again.
    void setEdid(xcb_randr_output_t output, const QByteArray &edid)
    {
        if (!m_edids.contains(output))
            m_edids.append(output);
        xcb_randr_change_output_property(m_c, output, edidAtom(), XCB_ATOM_INTEGER, 8, XCB_PROP_MODE_REPLACE,
                                         uint32_t(edid.size()), edid.constData());
        sync();
    }
    void removeEdid(xcb_randr_output_t output)
    {
        xcb_randr_delete_output_property(m_c, output, edidAtom());
        sync();
    }

    // Waits until Qt's screens agree with the predicate, and a little more
    // for the change to settle.
    template<typename Predicate>
    static bool waitForScreens(Predicate predicate)
    {
        // The result is taken before the settling time, so it says nothing about a change during
        // those 100 ms.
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
    xcb_atom_t edidAtom()
    {
        // The 4 is the length of the name, and false has the server create the atom if it does not
        // know it yet.
        auto *reply = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, false, 4, "EDID"), nullptr);
        const auto atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }
    // A server handles one connection's requests in order, so the answer to this cheap question
    // means that the changes sent before it have been processed.
    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    // Blocks for up to 10 seconds; a program that cannot start, runs longer or exits with an error
    // counts as failure.
    static bool xrandr(const QStringList &arguments)
    {
        QProcess p;
        p.start(QStringLiteral("xrandr"), arguments);
        return p.waitForFinished(10000) && p.exitCode() == 0;
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root = 0;
    QStringList m_monitors;
    QList<xcb_randr_output_t> m_edids;
};
