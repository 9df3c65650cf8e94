/*
 * Joins Qt's screens with what RandR knows of the outputs behind them, matched by screen name.
 * displays() does the full read, with blocking X round trips, and leaves a copy behind the mutex;
 * snapshot() hands that copy to other threads. Qt's screen signals go through announceChange,
 * which gathers them, refreshes the copy and then emits changed(). Off X11 there is no connection,
 * the RandR map is empty, and the facts come from Qt alone.
 */
#include "LinuxDisplays.h"

#include "DisplayIdentity.h"
#include "Edid.h"
#include "XcbReply.h"

#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace Platform {

namespace {

// What RandR tells about the output behind one of Qt's screens.
struct OutputFacts
{
    // 0 stands for no output; displays() then leaves the display's number alone.
    quint32 output = 0;
    QString outputName;
    QByteArray edid;
};

QString atomName(xcb_connection_t *c, xcb_atom_t atom)
{
    // One blocking round trip. The name in the reply has no terminating null, so its length must
    // go along.
    XcbReply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
    if (!reply)
        return {};
    return QString::fromUtf8(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

QString outputName(xcb_connection_t *c, xcb_randr_output_t output)
{
    XcbReply<xcb_randr_get_output_info_reply_t> info(
        xcb_randr_get_output_info_reply(c, xcb_randr_get_output_info(c, output, XCB_CURRENT_TIME), nullptr));
    if (!info)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(xcb_randr_get_output_info_name(info.get())),
                             xcb_randr_get_output_info_name_length(info.get()));
}

// Gives the raw EDID bytes, or an empty array when the server has no such atom, the request fails
// or the output has no such property.
QByteArray outputEdid(xcb_connection_t *c, xcb_randr_output_t output, xcb_atom_t edidAtom)
{
    if (edidAtom == XCB_ATOM_NONE)
        return {};
    // The length counts units of 32 bits: 256 of them allow 1024 bytes, or eight EDID blocks of
    // 128.
    XcbReply<xcb_randr_get_output_property_reply_t> reply(xcb_randr_get_output_property_reply(
        c, xcb_randr_get_output_property(c, output, edidAtom, XCB_ATOM_ANY, 0, 256, false, false), nullptr));
    // A missing property comes back as a valid reply with format 0, so the null test alone would
    // not catch it.
    if (!reply || reply->format != 8)
        return {};
    return QByteArray(reinterpret_cast<const char *>(xcb_randr_get_output_property_data(reply.get())),
                      xcb_randr_get_output_property_data_length(reply.get()));
}

// Screen name (RandR monitor or output name, as Qt names its screens) → facts.
QHash<QString, OutputFacts> readRandr(xcb_connection_t *c)
{
    QHash<QString, OutputFacts> result;
    if (!c || xcb_connection_has_error(c))
        return result;
    // Belongs to the connection's cache and must not be freed, hence the bare pointer beside the
    // owned replies.
    const auto *extension = xcb_get_extension_data(c, &xcb_randr_id);
    if (!extension || !extension->present)
        return result;
    // A client must state its RandR version before it uses the extension; the server answers with
    // the one it will speak.
    XcbReply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    if (!version)
        return result;
    // The monitor requests came with RandR 1.5: version 1.4 gives false, 1.5 and 2.0 give true.
    const bool hasMonitors = version->major_version > 1 || version->minor_version >= 5;

    // Looked up without being created; when the atom does not exist, no output can carry the
    // property.
    XcbReply<xcb_intern_atom_reply_t> edidAtom(xcb_intern_atom_reply(c, xcb_intern_atom(c, true, 4, "EDID"), nullptr));
    const xcb_atom_t edid = edidAtom ? edidAtom->atom : xcb_atom_t(XCB_ATOM_NONE);

    const auto facts = [&](xcb_randr_output_t output, const QString &name) {
        return OutputFacts{output, name, outputEdid(c, output, edid)};
    };

    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(c)); roots.rem; xcb_screen_next(&roots)) {
        const auto root = roots.data->root;
        // every connected output under its own name
        XcbReply<xcb_randr_get_screen_resources_current_reply_t> resources(xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, root), nullptr));
        // When this request fails, the monitors below are still read.
        if (resources) {
            const auto *outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
            const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
            for (int i = 0; i < count; ++i) {
                const auto name = outputName(c, outputs[i]);
                if (!name.isEmpty())
                    result.insert(name, facts(outputs[i], name));
            }
        }
        if (!hasMonitors)
            continue;
        // monitors (what Qt makes its screens of) under theirs, with their first output
        XcbReply<xcb_randr_get_monitors_reply_t> monitors(
            xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, true), nullptr));
        if (!monitors)
            continue;
        // Read after the outputs, because `insert` overwrites: under a shared name the monitor's
        // facts win. Only active monitors were asked for.
        for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
             xcb_randr_monitor_info_next(&it)) {
            const auto name = atomName(c, it.data->name);
            if (name.isEmpty())
                continue;
            if (xcb_randr_monitor_info_outputs_length(it.data) > 0) {
                // A monitor "Wall" made of DP-1 and DP-2 is filed under "Wall" with the number,
                // name and EDID of DP-1.
                const auto output = xcb_randr_monitor_info_outputs(it.data)[0];
                result.insert(name, facts(output, outputName(c, output)));
            } else {
                result.insert(name, OutputFacts{}); // a monitor with no output has no number
            }
        }
    }
    return result;
}

// The connection is Qt's own and only borrowed, so it must not be closed here. Null when there is
// no application or the platform is not X11.
xcb_connection_t *qtConnection()
{
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->connection();
    return nullptr;
}

} // namespace

// Needs an existing QGuiApplication, whose screens are read and whose signals are connected here.
LinuxDisplays::LinuxDisplays(QObject *parent)
    : Displays(parent)
{
    for (auto *screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watch(screen);
        announceChange();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &LinuxDisplays::announceChange);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &LinuxDisplays::announceChange);
    // Done at once, so a snapshot() taken before the first change already has the list.
    displays(); // fills the snapshot
}

void LinuxDisplays::watch(QScreen *screen)
{
    // Qt drops the connection when either object dies, so a removed screen needs no counterpart to
    // this call.
    connect(screen, &QScreen::geometryChanged, this, &LinuxDisplays::announceChange);
}

// Qt tells of a removal before the screen has left its list, and one change
// of the desktop often comes as several signals: announce once, a turn later.
void LinuxDisplays::announceChange()
{
    if (m_changePending)
        return;
    m_changePending = true;
    QTimer::singleShot(0, this, [this] {
        // Lowered before the read, so a change signalled from here on schedules another
        // announcement. The read comes before the signal, so listeners find the new list in
        // snapshot() too.
        m_changePending = false;
        displays();
        Q_EMIT changed();
    });
}

// Const for callers, yet it replaces the mutable snapshot on each call.
QList<DisplayInfo> LinuxDisplays::displays() const
{
    const auto randr = readRandr(qtConnection());
    QList<DisplayInfo> result;
    for (const auto *screen : QGuiApplication::screens()) {
        DisplayInfo info;
        info.name = screen->name();
        info.geometry = screen->geometry();
        info.devicePixelRatio = screen->devicePixelRatio();
        QString connector = info.name;
        const auto it = randr.constFind(info.name);
        // For a monitor without an output the screen's own name stays as the connector.
        if (it != randr.cend() && it->output != 0) {
            info.number = it->output;
            connector = it->outputName;
        }
        // A screen found in the map takes its identity from the EDID alone; if that cannot be
        // parsed, Qt's values are not used in its place. Any screen missing from the map goes to
        // the else branch.
        if (it != randr.cend()) {
            if (const auto edid = Edid::parse(it->edid)) {
                info.manufacturer = edid->manufacturer;
                // Without a model name the product code stands in, as four hexadecimal digits: 26
                // becomes "001A".
                info.model = !edid->model.isEmpty() ? edid->model
                                                    : QStringLiteral("%1").arg(edid->productCode, 4, 16, QLatin1Char('0')).toUpper();
                info.serialNumber = edid->serialNumber;
            }
        } else {
            // not X11: the facts as Qt reads them from the compositor
            info.manufacturer = screen->manufacturer();
            info.model = screen->model();
            info.serialNumber = screen->serialNumber();
        }
        // The connector is the output's name where one is known: for "Wall" above, "DP-1".
        info.uuid = DisplayIdentity::uuid(info.manufacturer, info.model, info.serialNumber, connector);
        result.append(std::move(info));
    }
    // Locked only now, so that threads in snapshot() wait for one list assignment and not for the
    // X server.
    QMutexLocker lock(&m_mutex);
    m_snapshot = result;
    return result;
}

// Reads the whole list afresh, so it belongs on the main thread like displays(); the first display
// with the number wins.
std::optional<QString> LinuxDisplays::uuidForNumber(quint32 number) const
{
    for (const auto &display : displays()) {
        if (display.number == number)
            return display.uuid;
    }
    return std::nullopt;
}

QList<DisplayInfo> LinuxDisplays::snapshot() const
{
    // The copy is made while the lock is held; Qt's lists share their data, so it is cheap.
    QMutexLocker lock(&m_mutex);
    return m_snapshot;
}

} // namespace Platform
