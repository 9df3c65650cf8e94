/*
 * Turns the state of the rotation, wallpaper and catalogue services into values a QML page can
 * bind to, and passes the page's choices back to the rotation service. Getters compute their
 * result on each read, and a single changed signal tells the page to read them all again. The
 * services may be set in any order or be missing: each getter then falls back to a neutral value
 * and the actions do nothing.
 */
#include "UI/Schedule/RotationColumn.h"

#include "Model/Category.h"
#include "Model/RotationMode.h"
#include "UI/Design/Plural.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Sky/RotationService.h"
#include "Services/Wallpaper/WallpaperService.h"

RotationColumn::RotationColumn(QObject *parent)
    : QObject(parent)
{
}

RotationColumn::~RotationColumn() = default;

void RotationColumn::setRotation(RotationService *rotation)
{
    if (m_rotation == rotation)
        return;
    // Only connections from the old service to this column are cut, so a replaced service can no
    // longer trigger changed. The pointer is already null here if that service was destroyed.
    if (m_rotation)
        disconnect(m_rotation, nullptr, this, nullptr);
    m_rotation = rotation;
    if (rotation) {
        // These signals share one signature, which is what lets their member pointers sit in one
        // list and be connected in a loop.
        for (auto signal : {&RotationService::modeChanged, &RotationService::intervalHoursChanged,
                            &RotationService::poolChanged, &RotationService::isRotatingChanged})
            connect(rotation, signal, this, &RotationColumn::changed);
    }
    Q_EMIT servicesChanged();
    Q_EMIT changed();
}

void RotationColumn::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    if (m_wallpaper)
        disconnect(m_wallpaper, nullptr, this, nullptr);
    m_wallpaper = wallpaper;
    if (wallpaper) {
        // the candidates leave out the posted scene
        connect(wallpaper, &WallpaperService::currentPieceIDChanged, this, &RotationColumn::changed);
        connect(wallpaper, &WallpaperService::applyingPieceIDChanged, this, &RotationColumn::changed);
    }
    Q_EMIT servicesChanged();
    Q_EMIT changed();
}

void RotationColumn::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    if (m_catalog)
        disconnect(m_catalog, nullptr, this, nullptr);
    m_catalog = catalog;
    if (catalog) {
        connect(catalog, &Catalog::piecesChanged, this, &RotationColumn::changed);
        connect(catalog, &Catalog::favoritesChanged, this, &RotationColumn::changed);
    }
    Q_EMIT servicesChanged();
    Q_EMIT changed();
}

QString RotationColumn::mode() const
{
    // Without a service the mode reads as off, in agreement with isOff().
    return m_rotation ? toRaw(m_rotation->mode()) : toRaw(RotationMode::off);
}

bool RotationColumn::isOff() const
{
    return !m_rotation || m_rotation->mode() == RotationMode::off;
}

bool RotationColumn::isInterval() const
{
    return m_rotation && m_rotation->mode() == RotationMode::interval;
}

QVariantList RotationColumn::modes() const
{
    QVariantList list;
    for (auto m : allRotationModes)
        list.append(QVariantMap{{QStringLiteral("mode"), toRaw(m)},
                                {QStringLiteral("label"), shortTitle(m)},
                                {QStringLiteral("accessibleName"), title(m)},
                                {QStringLiteral("chosen"), m_rotation && m_rotation->mode() == m}});
    return list;
}

QVariantList RotationColumn::intervals() const
{
    QVariantList list;
    // An interval held by the service that is not 1, 3, 6 or 12 leaves every entry unchosen.
    for (int hours : kIntervals)
        list.append(QVariantMap{{QStringLiteral("hours"), hours},
                                {QStringLiteral("label"), tr("%1 h").arg(hours)},
                                {QStringLiteral("chosen"), m_rotation && m_rotation->intervalHours() == hours}});
    return list;
}

QString RotationColumn::status() const
{
    return isOff() ? tr("Même œuvre gardée") : poolNote();
}

QString RotationColumn::poolTitle() const
{
    return m_rotation ? m_rotation->pool().title() : RotationPool::all().title();
}

QString RotationColumn::poolNote() const
{
    if (!m_rotation)
        return {};
    const auto &pool = m_rotation->pool();
    // A missing catalogue counts as zero favourites, so a favourites pool then asks for more
    // rather than showing a count.
    const qsizetype favorites = m_catalog ? m_catalog->favorites().size() : 0;
    // the favourites' own note needs no candidates
    if (pool.kind() == RotationPool::Kind::favorites && favorites < 2)
        return poolNote(pool, favorites, 0);
    return poolNote(pool, favorites, m_rotation->candidates().size());
}

QVariantList RotationColumn::poolChoices()
{
    const auto item = [](const RotationPool &pool) {
        return QVariantMap{{QStringLiteral("key"), pool.storageKey()}, {QStringLiteral("label"), pool.title()}};
    };
    // Separator rows carry no key or label, so the menu must test for the separator entry before
    // reading either one.
    const QVariantMap separator{{QStringLiteral("separator"), true}};
    QVariantList list{item(RotationPool::all()), item(RotationPool::favorites()), separator};
    for (auto shelf : {Piece::Shelf::still, Piece::Shelf::loop, Piece::Shelf::living})
        list.append(item(RotationPool::shelf(shelf)));
    list.append(separator);
    for (const auto &category : Category::all())
        list.append(QVariantMap{{QStringLiteral("key"), RotationPool::category(category.id).storageKey()},
                                {QStringLiteral("label"), category.title}});
    return list;
}

bool RotationColumn::canRotate() const
{
    // A missing wallpaper service does not block a rotation here, but one that is busy applying a
    // scene does.
    if (!m_rotation || (m_wallpaper && m_wallpaper->isApplying()))
        return false;
    return !m_rotation->candidates().isEmpty();
}

bool RotationColumn::canPoseRandom() const
{
    // Stricter than canRotate(): both services must be present, because the random pose goes
    // through the wallpaper service and draws on the whole catalogue, whatever the pool holds.
    if (!m_catalog || !m_wallpaper || m_wallpaper->isApplying())
        return false;
    return !m_catalog->pieces().isEmpty();
}

void RotationColumn::chooseMode(const QString &raw)
{
    // Yields nothing for a string that names no mode, and the call is then ignored instead of
    // falling back to off.
    const auto m = fromRaw<RotationMode>(raw);
    // the service re-arms its clock only for another mode
    if (!m_rotation || !m)
        return;
    m_rotation->setMode(*m);
}

void RotationColumn::chooseInterval(int hours)
{
    if (m_rotation)
        m_rotation->setIntervalHours(hours);
}

void RotationColumn::choosePool(const QString &key)
{
    if (m_rotation)
        m_rotation->setPool(RotationPool::fromStorageKey(key));
}

void RotationColumn::rotateNow()
{
    // The returned task is dropped on purpose: a QCoro task starts at once and carries on after
    // its handle is gone. Callers that need to wait for the end use rotateNowTask().
    rotateNowTask();
}

void RotationColumn::poseRandom()
{
    poseRandomTask();
}

QCoro::Task<> RotationColumn::rotateNowTask()
{
    // Checked again at the moment of the call, since the state may have changed since the page
    // last read canRotate. It also guarantees that the pointer used below is not null.
    if (!canRotate())
        co_return;
    QPointer<RotationService> rotation = m_rotation;
    // Nothing after this point touches the column, so it may be destroyed while the rotation is
    // still running.
    co_await rotation->rotate(tr("à la demande"), true);
}

QCoro::Task<> RotationColumn::poseRandomTask()
{
    if (!canPoseRandom())
        co_return;
    QPointer<WallpaperService> wallpaper = m_wallpaper;
    co_await wallpaper->applyRandom();
}

QString RotationColumn::poolNote(const RotationPool &pool, qsizetype favorites, qsizetype candidates)
{
    // With 1 favourite the note asks for a second, with 0 for at least two, and candidates is not
    // looked at. With 5 favourites and 3 candidates the note is the count of 3; with 5 and 0 it
    // says that no scene fits.
    if (pool.kind() == RotationPool::Kind::favorites && favorites < 2)
        return favorites == 1 ? tr("ajoute un 2ᵉ favori ♡") : tr("ajoute au moins 2 favoris ♡");
    if (candidates >= 1)
        return Plural::pieces(candidates);
    return tr("aucune scène dans ce choix");
}
