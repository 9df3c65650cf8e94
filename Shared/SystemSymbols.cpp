/*
 * Turns the interface's symbol names into the words that an icon font draws as pictures. A caller
 * passes a symbol through the lookup and sets the returned word in the font family named here; the
 * two belong together, because a font without these ligatures shows the word as plain letters.
 * Lookups share one table, built by the first call that needs it and constant from then on. An
 * unknown name is not an error: it yields a fallback icon, so callers have no failure to handle.
 */
#include "Shared/SystemSymbols.h"

namespace SystemSymbols {

// This only names the family: it neither loads the font nor checks that it is installed. The
// application must make a font of this name available before drawing, or Qt picks a substitute and
// the icon words appear as text.
QString fontFamily()
{
    return QStringLiteral("Material Icons");
}

// The reference stays valid for the rest of the program's normal run, and since the table is
// const, several threads may read it at once. The mapping is many to one: "building.2" and
// "building.2.fill" both give "location_city", so an icon name cannot be turned back into a single
// symbol.
const QHash<QString, QString> &materialIcons()
{
    // A local static is initialized by one thread while others arriving at the same time wait, so
    // no lock is needed here. The groups below serve the reader only: a hash keeps no order, and
    // iterating over it will not follow the list. Keys must stay unique across all groups, because
    // a repeated key would silently replace the earlier pair. Each variant needs its own line, as
    // "cloud.rain" and "cloud.rain.fill" have, since no suffix is stripped to find a near match.
    static const QHash<QString, QString> table{
        // sounds
        {QStringLiteral("ant.fill"), QStringLiteral("pest_control")},
        {QStringLiteral("basket.fill"), QStringLiteral("shopping_basket")},
        {QStringLiteral("beach.umbrella.fill"), QStringLiteral("beach_access")},
        {QStringLiteral("bell"), QStringLiteral("notifications_none")},
        {QStringLiteral("bell.fill"), QStringLiteral("notifications")},
        {QStringLiteral("bird.fill"), QStringLiteral("flutter_dash")},
        {QStringLiteral("building.2"), QStringLiteral("location_city")},
        {QStringLiteral("building.2.crop.circle.fill"), QStringLiteral("domain")},
        {QStringLiteral("building.2.fill"), QStringLiteral("location_city")},
        {QStringLiteral("building.fill"), QStringLiteral("apartment")},
        {QStringLiteral("camera.macro"), QStringLiteral("local_florist")},
        {QStringLiteral("clock.fill"), QStringLiteral("access_time_filled")},
        {QStringLiteral("cloud.bolt.fill"), QStringLiteral("flash_on")},
        {QStringLiteral("cloud.bolt.rain"), QStringLiteral("thunderstorm")},
        {QStringLiteral("cloud.bolt.rain.circle.fill"), QStringLiteral("thunderstorm")},
        {QStringLiteral("cloud.bolt.rain.fill"), QStringLiteral("thunderstorm")},
        {QStringLiteral("cloud.drizzle"), QStringLiteral("grain")},
        {QStringLiteral("cloud.drizzle.fill"), QStringLiteral("grain")},
        {QStringLiteral("cloud.fog"), QStringLiteral("foggy")},
        {QStringLiteral("cloud.fog.circle.fill"), QStringLiteral("foggy")},
        {QStringLiteral("cloud.fog.fill"), QStringLiteral("foggy")},
        {QStringLiteral("cloud.heavyrain.fill"), QStringLiteral("water_drop")},
        {QStringLiteral("cloud.rain"), QStringLiteral("umbrella")},
        {QStringLiteral("cloud.rain.fill"), QStringLiteral("umbrella")},
        {QStringLiteral("cloud.sleet.fill"), QStringLiteral("cloudy_snowing")},
        {QStringLiteral("cloud.snow"), QStringLiteral("cloudy_snowing")},
        {QStringLiteral("cloud.snow.fill"), QStringLiteral("cloudy_snowing")},
        {QStringLiteral("cloud.sun.rain.fill"), QStringLiteral("wb_cloudy")},
        {QStringLiteral("cup.and.saucer.fill"), QStringLiteral("local_cafe")},
        {QStringLiteral("drop.circle.fill"), QStringLiteral("opacity")},
        {QStringLiteral("drop.fill"), QStringLiteral("water_drop")},
        {QStringLiteral("ferry.fill"), QStringLiteral("directions_ferry")},
        {QStringLiteral("figure.walk"), QStringLiteral("directions_walk")},
        {QStringLiteral("fireplace.fill"), QStringLiteral("fireplace")},
        {QStringLiteral("flame.fill"), QStringLiteral("local_fire_department")},
        {QStringLiteral("humidity"), QStringLiteral("water")},
        {QStringLiteral("humidity.fill"), QStringLiteral("water")},
        {QStringLiteral("ladybug"), QStringLiteral("bug_report")},
        {QStringLiteral("ladybug.fill"), QStringLiteral("emoji_nature")},
        {QStringLiteral("leaf"), QStringLiteral("eco")},
        {QStringLiteral("leaf.circle.fill"), QStringLiteral("spa")},
        {QStringLiteral("leaf.fill"), QStringLiteral("eco")},
        {QStringLiteral("moon.circle.fill"), QStringLiteral("brightness_3")},
        {QStringLiteral("moon.fill"), QStringLiteral("dark_mode")},
        {QStringLiteral("moon.haze"), QStringLiteral("nightlight")},
        {QStringLiteral("moon.haze.fill"), QStringLiteral("nightlight")},
        {QStringLiteral("moon.stars"), QStringLiteral("nights_stay")},
        {QStringLiteral("moon.stars.fill"), QStringLiteral("nights_stay")},
        {QStringLiteral("mountain.2"), QStringLiteral("terrain")},
        {QStringLiteral("mountain.2.fill"), QStringLiteral("landscape")},
        {QStringLiteral("sailboat.fill"), QStringLiteral("sailing")},
        {QStringLiteral("snowflake"), QStringLiteral("ac_unit")},
        {QStringLiteral("snowflake.circle"), QStringLiteral("ac_unit")},
        {QStringLiteral("sparkles"), QStringLiteral("auto_awesome")},
        {QStringLiteral("speaker.wave.2.fill"), QStringLiteral("volume_up")},
        {QStringLiteral("sun.dust.fill"), QStringLiteral("blur_on")},
        {QStringLiteral("sun.haze.fill"), QStringLiteral("wb_iridescent")},
        {QStringLiteral("sun.horizon"), QStringLiteral("wb_twilight")},
        {QStringLiteral("sun.horizon.fill"), QStringLiteral("wb_twilight")},
        {QStringLiteral("sun.max"), QStringLiteral("wb_sunny")},
        {QStringLiteral("sun.max.fill"), QStringLiteral("wb_sunny")},
        {QStringLiteral("sunrise"), QStringLiteral("wb_twilight")},
        {QStringLiteral("sunrise.fill"), QStringLiteral("wb_twilight")},
        {QStringLiteral("sunset.fill"), QStringLiteral("wb_twilight")},
        {QStringLiteral("tent.fill"), QStringLiteral("festival")},
        {QStringLiteral("thermometer.snowflake"), QStringLiteral("severe_cold")},
        {QStringLiteral("tram.fill"), QStringLiteral("tram")},
        {QStringLiteral("tree"), QStringLiteral("park")},
        {QStringLiteral("tree.fill"), QStringLiteral("forest")},
        {QStringLiteral("tropicalstorm"), QStringLiteral("cyclone")},
        {QStringLiteral("umbrella.fill"), QStringLiteral("umbrella")},
        {QStringLiteral("water.waves"), QStringLiteral("waves")},
        {QStringLiteral("wind"), QStringLiteral("air")},
        // ready-made shortcuts
        {QStringLiteral("arrow.right"), QStringLiteral("arrow_forward")},
        {QStringLiteral("forward.end"), QStringLiteral("skip_next")},
        {QStringLiteral("moon.zzz"), QStringLiteral("bedtime")},
        {QStringLiteral("music.note.list"), QStringLiteral("queue_music")},
        {QStringLiteral("pause.circle"), QStringLiteral("pause_circle_outline")},
        {QStringLiteral("shuffle"), QStringLiteral("shuffle")},
        {QStringLiteral("sparkles.rectangle.stack"), QStringLiteral("auto_awesome_mosaic")},
        {QStringLiteral("speaker.wave.2"), QStringLiteral("volume_up")},
        // the interface's controls
        {QStringLiteral("checkmark"), QStringLiteral("check")},
        // the gallery window's header and menus
        {QStringLiteral("magnifyingglass"), QStringLiteral("search")},
        {QStringLiteral("gearshape"), QStringLiteral("settings")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("cancel")},
        {QStringLiteral("line.3.horizontal"), QStringLiteral("menu")},
        {QStringLiteral("xmark"), QStringLiteral("close")},
        {QStringLiteral("minus"), QStringLiteral("remove")},
        {QStringLiteral("plus"), QStringLiteral("add")},
        {QStringLiteral("chevron.right"), QStringLiteral("chevron_right")},
        {QStringLiteral("play.fill"), QStringLiteral("play_arrow")},
        {QStringLiteral("pause.fill"), QStringLiteral("pause")},
        {QStringLiteral("speaker.slash.fill"), QStringLiteral("volume_off")},
        // the application's own icons
        {QStringLiteral("ic-alerte"), QStringLiteral("error_outline")},
        {QStringLiteral("ic-importer"), QStringLiteral("file_download")},
        {QStringLiteral("ic-vivante"), QStringLiteral("motion_photos_on")},
        {QStringLiteral("ic-coeur"), QStringLiteral("favorite")},
        {QStringLiteral("ic-recherche"), QStringLiteral("search")},
        {QStringLiteral("ic-valide"), QStringLiteral("check_circle")},
        {QStringLiteral("ic-info"), QStringLiteral("info")},
        {QStringLiteral("ic-telecharger"), QStringLiteral("cloud_download")},
        {QStringLiteral("ic-fermer"), QStringLiteral("close")},
        {QStringLiteral("ic-vivant"), QStringLiteral("motion_photos_on")},
        {QStringLiteral("ic-boucle"), QStringLiteral("loop")},
        {QStringLiteral("ic-favoris"), QStringLiteral("favorite_border")},
        {QStringLiteral("ic-favoris-plein"), QStringLiteral("favorite")},
        {QStringLiteral("ic-chevron-gauche"), QStringLiteral("chevron_left")},
        {QStringLiteral("ic-chevron-droit"), QStringLiteral("chevron_right")},
        {QStringLiteral("ic-chevron"), QStringLiteral("expand_more")},
        {QStringLiteral("ic-soleil"), QStringLiteral("wb_sunny")},
        // the desktop widget
        {QStringLiteral("backward.fill"), QStringLiteral("fast_rewind")},
        {QStringLiteral("chevron.left"), QStringLiteral("arrow_back_ios_new")},
        {QStringLiteral("forward.fill"), QStringLiteral("fast_forward")},
        {QStringLiteral("music.note"), QStringLiteral("music_note")},
        {QStringLiteral("waveform"), QStringLiteral("graphic_eq")},
    };
    // Returned by reference, so later calls neither rebuild nor copy the table; a caller that
    // wants to alter entries has to take its own copy.
    return table;
}

// The match is exact, with case and dots counting: "bell" gives "notifications_none", "bell.fill"
// gives "notifications", and "Bell" gives the fallback. Pass a symbol through once only, because
// the results are not keys in general: "magnifyingglass" becomes "search", but "search" passed in
// again would become "help_outline". A name that happens to map to itself, such as "shuffle", is
// the exception.
QString materialIcon(const QString &symbol)
{
    // value() returns the default without inserting it, so a miss leaves the shared table
    // unchanged. No entry maps to "help_outline", which means that this result always points to a
    // name missing from the table. Keep it that way when adding entries, or a missing name can no
    // longer be told from a known one.
    return materialIcons().value(symbol, QStringLiteral("help_outline"));
}

} // namespace SystemSymbols
