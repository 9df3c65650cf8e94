/*
 * Turns the store of imported wallpapers into the data a grid page shows, and carries the page's
 * actions back to the store and the wallpaper engine. Setting either of these two runs watch(),
 * whose connections tell the views when to read again. tilesChanged also empties the cached tile
 * list, which is rebuilt at the next read. Dropped and chosen files meet in runImport(), whose
 * result becomes a notice through report() and post(). Pose, rename and remove first look the
 * piece up by its identifier, so one that is gone changes nothing.
 */
#include "UI/Library/LibraryModel.h"

#include "Services/Catalog/CacheManager.h"
#include "Services/Catalog/Catalog.h"
#include "Platform/Facility.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "UI/Design/Plural.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

const QStringList LibraryModel::acceptedExtensions = {
    QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("heic"), QStringLiteral("heif"),
    QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("mp4"), QStringLiteral("mov"),  QStringLiteral("m4v")};

namespace {

const QList<double> presetSeconds = {0.5, 1, 2, 5};

} // namespace

LibraryModel::LibraryModel(QObject *parent)
    : QObject(parent)
{
    // connected first, so that the list is built anew before anyone reads it
    connect(this, &LibraryModel::tilesChanged, this, [this] { m_tiles.reset(); });
}

void LibraryModel::setMine(MyWallpapers *mine)
{
    if (m_mine == mine)
        return;
    m_mine = mine;
    watch();
}

void LibraryModel::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    m_wallpaper = wallpaper;
    watch();
}

// Nothing here listens to the catalog or the cache, so their setters announce the change without
// going through watch().
void LibraryModel::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    m_catalog = catalog;
    Q_EMIT servicesChanged();
}

void LibraryModel::setCache(CacheManager *cache)
{
    if (m_cache == cache)
        return;
    m_cache = cache;
    Q_EMIT servicesChanged();
}

// Rebuilds the connections from scratch after the store or the engine is replaced. The old ones go
// first, otherwise a replaced object that still lives would keep triggering updates here. The
// signals at the end make the views read again, since the new services may hold other values.
void LibraryModel::watch()
{
    for (const auto &c : std::as_const(m_watch))
        disconnect(c);
    m_watch.clear();
    const auto pieces = [this] {
        Q_EMIT piecesChanged();
        Q_EMIT tilesChanged();
    };
    // Lighter than the other lambda: the set of pieces is the same, only what a tile says about
    // them may differ, so count and hasVideo need not be read again.
    const auto tiles = [this] { Q_EMIT tilesChanged(); };
    if (m_mine) {
        m_watch << connect(m_mine, &MyWallpapers::piecesChanged, this, pieces)
                << connect(m_mine, &MyWallpapers::infoChanged, this, tiles)
                << connect(m_mine, &MyWallpapers::thumbSecondChanged, this, [this] {
                       Q_EMIT thumbSecondChanged();
                       // every new instant, while the page lives, takes the stills again
                       if (m_mine) {
                           auto regenerating = m_mine->regenerateVideoThumbnails(m_mine->thumbSecond());
                           Q_UNUSED(regenerating)
                       }
                   });
    }
    // The displays are watched only along with an engine, because mainScreen() gets its list from
    // the engine and has no answer without one.
    if (m_wallpaper) {
        m_watch << connect(m_wallpaper, &WallpaperService::currentPieceIDChanged, this, tiles)
                << connect(m_wallpaper, &WallpaperService::applyingPieceIDChanged, this, tiles)
                ;
        // the main screen's shape decides the crop warnings
        if (auto *displays = Platform::Facility<Platform::Displays>::find())
            m_watch << connect(displays, &Platform::Displays::changed, this, tiles);
    }
    Q_EMIT servicesChanged();
    pieces();
    Q_EMIT thumbSecondChanged();
}

int LibraryModel::count() const
{
    return m_mine ? int(m_mine->pieces().size()) : 0;
}

// A piece counts as a video when it carries a loop. The tiles decide by the store's info instead,
// so the two answers come from different data.
bool LibraryModel::hasVideo() const
{
    if (!m_mine)
        return false;
    const auto pieces = m_mine->pieces();
    return std::any_of(pieces.cbegin(), pieces.cend(), [](const Piece &p) { return p.loop.has_value(); });
}

bool LibraryModel::isApplying() const
{
    return m_wallpaper && m_wallpaper->isApplying();
}

// The first connected display stands for the main screen. With no engine or no display the result
// is empty, and cropWarning() falls back to a fixed shape.
std::optional<QSizeF> LibraryModel::mainScreen() const
{
    if (!m_wallpaper)
        return std::nullopt;
    const auto displays = m_wallpaper->connectedDisplays();
    if (displays.isEmpty())
        return std::nullopt;
    return QSizeF(displays.first().geometry.size());
}

// Builds the list at the first read after a change and hands out the same one until tilesChanged
// clears it. Anything new that a tile depends on must therefore emit tilesChanged, or the cells
// keep the old values.
QVariantList LibraryModel::tiles() const
{
    if (!m_tiles)
        m_tiles = buildTiles();
    return *m_tiles;
}

QVariantList LibraryModel::buildTiles() const
{
    QVariantList out;
    if (!m_mine)
        return out;
    // Info, screen, current piece and applying state are read once before the loop, so the tiles
    // of one list agree with each other.
    const auto info = m_mine->info();
    const auto screen = mainScreen();
    const auto current = m_wallpaper ? m_wallpaper->currentPieceID() : std::nullopt;
    const bool applying = isApplying();
    const auto pieces = m_mine->pieces();
    for (const auto &piece : pieces) {
        const auto found = info.constFind(piece.id);
        // Info may be missing for a piece. Its tile then has no size, no crop warning and no video
        // mark, but it is still listed.
        const std::optional<MyWallpapers::Info> facts =
            found == info.cend() ? std::nullopt : std::optional<MyWallpapers::Info>(*found);
        const bool posted = current && *current == piece.id;
        const auto size = sizeText(facts);
        const auto warning = cropWarning(facts, screen);
        const bool video = facts && facts->isVideo;
        // The spoken caption keeps the order title, size, video, warning and leaves out what is
        // unknown, for instance "Plage, 4032 × 3024, vidéo".
        QStringList spoken{piece.title};
        if (size)
            spoken << *size;
        if (video)
            spoken << tr("vidéo");
        if (warning)
            spoken << *warning;
        // These keys are what the views read by name, so renaming one here means renaming it
        // there. Optional texts become empty strings. The pose button is disabled both for the
        // piece already on the desktop and, on every tile, while the engine is applying one.
        out << QVariantMap{{QStringLiteral("id"), piece.id},
                           {QStringLiteral("piece"), QVariant::fromValue(piece)},
                           {QStringLiteral("title"), piece.title},
                           {QStringLiteral("sizeText"), size.value_or(QString())},
                           {QStringLiteral("isVideo"), video},
                           {QStringLiteral("cropWarning"), warning.value_or(QString())},
                           {QStringLiteral("isPosted"), posted},
                           {QStringLiteral("poseTitle"), posted ? tr("Sur ton bureau") : tr("Mettre en fond d'écran")},
                           {QStringLiteral("poseEnabled"), !posted && !applying},
                           {QStringLiteral("accessibleCaption"), spoken.join(QStringLiteral(", "))}};
    }
    return out;
}

double LibraryModel::thumbSecond() const
{
    return m_mine ? m_mine->thumbSecond() : 0.5;
}

void LibraryModel::setThumbSecond(double seconds)
{
    if (m_mine)
        m_mine->setThumbSecond(seconds);
}

// Only stores the new instant. The views and the stills follow when the store reports the change
// through watch().
void LibraryModel::setSliderFraction(double fraction)
{
    setThumbSecond(secondsFor(fraction));
}

QVariantList LibraryModel::presets() const
{
    QVariantList out;
    // The exact comparison works because the presets and the slider's half-second steps are exact
    // in binary. At 1.5 s no preset is marked as chosen.
    const double current = thumbSecond();
    for (double seconds : presetSeconds)
        out << QVariantMap{{QStringLiteral("seconds"), seconds},
                           {QStringLiteral("title"), secondsText(seconds)},
                           {QStringLiteral("chosen"), current == seconds}};
    return out;
}

QStringList LibraryModel::nameFilters() const
{
    // Both cases of each extension are listed, "*.png *.PNG", because a chooser may match patterns
    // case-sensitively; a mixed form such as "*.Png" is not among them. The result is a single
    // filter in the "Label (patterns)" form that ImportChooser::filters() splits.
    QStringList patterns;
    for (const auto &extension : acceptedExtensions)
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    return {tr("Images et vidéos") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')')};
}

QStringList LibraryModel::dropKeys() const
{
    // file locations first, then the import types themselves; plain text is not taken
    return {QStringLiteral("text/uri-list"), QStringLiteral("image/png"),       QStringLiteral("image/jpeg"),
            QStringLiteral("image/heic"),    QStringLiteral("image/heif"),      QStringLiteral("image/tiff"),
            QStringLiteral("video/mp4"),     QStringLiteral("video/quicktime"), QStringLiteral("video/x-m4v")};
}

QString LibraryModel::subtitle(int count)
{
    if (count <= 0)
        return tr("Tes images et tes vidéos");
    return Plural::files(count);
}

// Warns when the picture's width-to-height ratio is below three quarters of the screen's. On a
// 1920 × 1080 screen the limit is about 1.33, so a 3000 × 3000 picture (ratio 1) is warned about
// and a 3840 × 2160 one (1.78) is not. Without a usable screen a 1.6 shape is assumed, which puts
// the limit at 1.2.
std::optional<QString> LibraryModel::cropWarning(const std::optional<MyWallpapers::Info> &info,
                                                 const std::optional<QSizeF> &mainScreen)
{
    // Unknown or zero dimensions give no warning, which also keeps the height from being a zero
    // divisor below.
    if (!info || info->pixels.width() <= 0 || info->pixels.height() <= 0)
        return std::nullopt;
    const double threshold = mainScreen && mainScreen->height() > 0
        ? mainScreen->width() / mainScreen->height() * 0.75
        : 1.6 * 0.75;
    const double ratio = double(info->pixels.width()) / double(info->pixels.height());
    if (threshold > ratio)
        return tr("sera rognée sur le bureau");
    return std::nullopt;
}

std::optional<QString> LibraryModel::sizeText(const std::optional<MyWallpapers::Info> &info)
{
    if (!info || info->pixels.isEmpty())
        return std::nullopt;
    return QString::number(info->pixels.width()) + QStringLiteral(" × ") + QString::number(info->pixels.height());
}

// The inverse of fractionFor(), with rounding: 0.125 gives 2.5 steps, rounded to 3, so 1.5 s. A
// full slider gives 10 s. The fraction is not clamped here.
double LibraryModel::secondsFor(double fraction)
{
    // steps of half a second; halves round away from zero
    return std::round(fraction * 20) * 0.5;
}

QString LibraryModel::secondsText(double seconds)
{
    return tr("%1 s").arg(QLocale().toString(seconds, 'f', 1));
}

// Fits as many columns of the minimum width as possible, then stretches them up to the maximum. A
// width of 600 gives floor(616 / 288) = 2 columns of (600 - 16) / 2 = 292 and no inset. A width of
// 550 gives one column, capped at 520, with an inset of 15 on the left.
LibraryModel::Columns LibraryModel::columns(double width)
{
    Columns out;
    // The gap is added to the width because n columns have only n - 1 gaps between them. At least
    // one column is kept, so the division below never meets zero.
    out.count = std::max(1, int(std::floor((width + kGap) / (kMinimumColumn + kGap))));
    out.cellWidth = std::min(kMaximumColumn, (width - kGap * (out.count - 1)) / out.count);
    // A width below zero, as a page may report before it is laid out, would otherwise give a
    // negative cell.
    out.cellWidth = std::max(0.0, out.cellWidth);
    const double used = out.count * out.cellWidth + kGap * (out.count - 1);
    out.leading = std::max(0.0, (width - used) / 2);
    return out;
}

QVariantMap LibraryModel::layout(double width) const
{
    const auto c = columns(width);
    return {{QStringLiteral("count"), c.count},
            {QStringLiteral("cellWidth"), c.cellWidth},
            {QStringLiteral("leading"), c.leading},
            {QStringLiteral("gap"), kGap}};
}

// Judges by the last suffix of the name alone, lower-cased: "a.PNG" is kept, a file without a
// suffix is not. File contents are not read.
QList<QUrl> LibraryModel::importable(const QList<QUrl> &urls)
{
    QList<QUrl> kept;
    for (const auto &url : urls) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
        if (acceptedExtensions.contains(QFileInfo(path).suffix().toLower()))
            kept << url;
    }
    return kept;
}

// Notices go through the engine, so without one they are silently dropped.
void LibraryModel::post(bool error, const QString &text) const
{
    if (m_wallpaper)
        m_wallpaper->post(error ? Notice::Kind::error : Notice::Kind::info, text);
}

// Empty and invalid URLs are discarded first, and if nothing else came the drop is ignored without
// a notice. In a mixed drop the accepted files are imported and the others go unmentioned; the
// format error appears only when none is accepted.
void LibraryModel::drop(const QList<QUrl> &urls)
{
    QList<QUrl> read;
    for (const auto &url : urls)
        if (url.isValid() && !url.isEmpty())
            read << url;
    const auto kept = importable(read);
    if (!kept.isEmpty()) {
        auto importing = runImport(kept);
        Q_UNUSED(importing)
        return;
    }
    if (!read.isEmpty())
        post(true, tr("Format non pris en charge. Utilise une image (HEIC, PNG, JPEG) ou une vidéo (MP4, MOV)."));
}

// Unlike a drop, the chosen files are not filtered by extension here.
void LibraryModel::importChosen(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    auto importing = runImport(urls);
    Q_UNUSED(importing)
}

// Takes the list by value, because the coroutine goes on after its caller has returned. Both
// callers let go of the task, which runs on by itself.
QCoro::Task<> LibraryModel::runImport(QList<QUrl> urls)
{
    if (!m_mine)
        co_return;
    const QPointer self(this);
    // A counter rather than a flag, since a second import may start before the first ends;
    // isImporting stays true until the last one has finished.
    ++m_running;
    Q_EMIT isImportingChanged();
    auto importing = m_mine->importFiles(std::move(urls));
    const auto result = co_await std::move(importing);
    // The page may have been closed during the import. The members are gone then, so the coroutine
    // ends without a report.
    if (!self)
        co_return;
    report(result);
    --m_running;
    Q_EMIT isImportingChanged();
}

// Posts at most one notice, the most important first: error, then added, then skipped. With 3
// added and 2 skipped only the 3 are told; with nothing in any of them no notice appears.
void LibraryModel::report(const MyWallpapers::ImportResult &result)
{
    if (result.error) {
        post(true, *result.error);
        return;
    }
    if (result.added >= 1) {
        post(false, Plural::added(result.added));
        return;
    }
    if (result.skipped >= 1)
        post(false, tr("Déjà dans Mes fonds."));
}

// Returns a copy, so callers can still use the title after the store has renamed or removed the
// piece.
std::optional<Piece> LibraryModel::piece(const QString &pieceId) const
{
    if (!m_mine)
        return std::nullopt;
    const auto pieces = m_mine->pieces();
    const auto found = std::find_if(pieces.cbegin(), pieces.cend(), [&](const Piece &p) { return p.id == pieceId; });
    if (found == pieces.cend())
        return std::nullopt;
    return *found;
}

QString LibraryModel::titleOf(const QString &pieceId) const
{
    const auto p = piece(pieceId);
    return p ? p->title : QString();
}

// Ignored when the piece is unknown, is already current, or when the engine is busy applying
// another. Without a catalog the engine gets a null downloader.
void LibraryModel::pose(const QString &pieceId)
{
    const auto p = piece(pieceId);
    if (!p || !m_wallpaper || m_wallpaper->isApplying() || m_wallpaper->currentPieceID() == p->id)
        return;
    Downloader *downloader = m_catalog ? &m_catalog->downloader() : nullptr;
    // not awaited: the engine queues the pose and reports it itself
    auto posing = m_wallpaper->apply(*p, m_wallpaper->connectedDisplays(), downloader, true);
    Q_UNUSED(posing)
}

// An unknown piece or a blank name returns false without a notice. A failure in the store is told
// with the old title, a success with the new one.
bool LibraryModel::rename(const QString &pieceId, const QString &text)
{
    const auto p = piece(pieceId);
    const QString name = text.trimmed();
    if (!p || name.isEmpty() || !m_mine)
        return false;
    if (!m_mine->rename(*p, name)) {
        post(true, tr("Le nom de « %1 » n'a pas pu être enregistré.").arg(p->title));
        return false;
    }
    post(false, tr("Fond renommé en « %1 ».").arg(name));
    return true;
}

bool LibraryModel::remove(const QString &pieceId)
{
    const auto p = piece(pieceId);
    if (!p || !m_mine)
        return false;
    // Worked out before the removal, while the engine's state still tells where the piece is. It
    // counts as on the desktop if it is the current piece or if any display's state names it.
    bool onDesktop = false;
    if (m_wallpaper) {
        onDesktop = m_wallpaper->currentPieceID() == p->id;
        const auto &states = m_wallpaper->states();
        for (auto it = states.cbegin(); !onDesktop && it != states.cend(); ++it)
            onDesktop = it->pieceID == p->id;
    }
    if (!m_mine->remove(*p)) {
        post(true, tr("« %1 » n'a pas pu être retiré de Mes fonds.").arg(p->title));
        return false;
    }
    // Exactly one side speaks: a piece that was not on the desktop gets its notice here, while for
    // one that was, the engine does the telling.
    if (!onDesktop)
        post(false, tr("« %1 » retiré de Mes fonds.").arg(p->title));
    else if (m_wallpaper) {
        // the engine puts the earlier pictures back and tells it itself
        auto restoring = m_wallpaper->remove();
        Q_UNUSED(restoring)
    }
    return true;
}

void LibraryModel::openFolder()
{
    if (!m_cache)
        return;
    auto opening = m_cache->openFolder(QStringLiteral("mes-fonds"));
    Q_UNUSED(opening)
}
