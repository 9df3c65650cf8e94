/*
 * Gathers what the ambiance page displays from the mixer, the library, the wallpaper service and
 * the catalogue, and holds the page's own editing state. Replacing one of these services goes
 * through relink(), which renews the signal links and then refreshes. Each watched signal leads to
 * refresh(), which rebuilds all the texts through texts() and announces them only if they differ.
 * The setters for page state work apart from this and emit their own signals on a real change.
 */
#include "UI/Ambiance/AmbianceModel.h"

#include "Foundation/AppLanguage.h"
#include "Model/AudioWords.h"
#include "Services/Audio/AudioMixerStateView.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

AmbianceModel::AmbianceModel(QObject *parent)
    : QObject(parent)
{
    // No service is set yet, so this fills m_texts with the texts for that case, including the
    // empty panel.
    refresh();
}

AmbianceModel::~AmbianceModel() = default;

void AmbianceModel::setMixer(AudioMixer *mixer)
{
    if (m_mixer == mixer)
        return;
    m_mixer = mixer;
    relink();
}

void AmbianceModel::setLibrary(AudioLibrary *library)
{
    if (m_library == library)
        return;
    m_library = library;
    relink();
}

void AmbianceModel::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    m_wallpaper = wallpaper;
    relink();
}

void AmbianceModel::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    m_catalog = catalog;
    relink();
}

void AmbianceModel::setNavigation(PageNavigation *navigation)
{
    if (m_navigation == navigation)
        return;
    // Navigation feeds none of the texts and is only used by openScene(), so neither relink() nor
    // refresh() is needed.
    m_navigation = navigation;
    Q_EMIT navigationChanged();
}

void AmbianceModel::relink()
{
    // The old links must go first, or a service that was replaced would keep triggering refreshes
    // and the remaining ones would be linked twice.
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    const auto watch = [this](auto *sender, auto signal) {
        if (sender)
            m_links.append(connect(sender, signal, this, &AmbianceModel::refresh));
    };
    watch(m_mixer.data(), &AudioMixer::changed);
    watch(m_library.data(), &AudioLibrary::soundsChanged);
    watch(m_library.data(), &AudioLibrary::musicChanged);
    watch(m_library.data(), &AudioLibrary::isLoadingChanged);
    watch(m_library.data(), &AudioLibrary::lastErrorChanged);
    watch(m_wallpaper.data(), &WallpaperService::currentPieceIDChanged);
    watch(m_wallpaper.data(), &WallpaperService::currentPieceChanged);
    watch(m_catalog.data(), &Catalog::piecesChanged);
    watch(m_catalog.data(), &Catalog::isLoadingChanged);
    // When destroyed is emitted the guarded pointers to that object already read null, so
    // refresh() builds the texts as if the service had never been set.
    for (QObject *service : {static_cast<QObject *>(m_mixer.data()), static_cast<QObject *>(m_library.data()),
                             static_cast<QObject *>(m_wallpaper.data()), static_cast<QObject *>(m_catalog.data())})
        if (service)
            m_links.append(connect(service, &QObject::destroyed, this, [this] { refresh(); }));
    Q_EMIT servicesChanged();
    refresh();
}

void AmbianceModel::refresh()
{
    auto texts = this->texts();
    // Several signals may report one change; comparing the whole result keeps the views from
    // updating when nothing they show is different.
    if (texts == m_texts)
        return;
    m_texts = std::move(texts);
    Q_EMIT textsChanged();
}

AmbianceModel::Texts AmbianceModel::texts() const
{
    Texts t;

    // the scene line
    std::optional<Piece> posted;
    // Both are needed: the wallpaper service knows which piece is posed and the catalogue may hold
    // a newer entry for it.
    if (m_wallpaper && m_catalog)
        posted = m_wallpaper->postedPiece(*m_catalog);
    if (posted) {
        t.sceneLine = tr("SUR TON BUREAU · %1").arg(QLocale().toUpper(posted->title));
        t.scenePieceID = posted->id;
        t.sceneHelp = tr("Ouvrir la fiche de « %1 »").arg(posted->title);
    } else {
        t.sceneLine = tr("AMBIANCE SONORE");
    }

    if (m_mixer) {
        const auto &mixer = *m_mixer;
        const auto current = mixer.current();
        t.titleLine = AudioWords::music(audioStateView(mixer)).value_or(tr("Aucune musique (Sons seuls)"));

        // what plays, in the catalogue's order; levels of 0 count here
        if (m_library) {
            // The library is the outer loop because it sets the order. A level whose sound the
            // library does not know is left out, and the break keeps one level for each sound.
            for (const auto &sound : m_library->sounds())
                for (const auto &level : current.sounds)
                    if (level.soundID == sound.id) {
                        t.playing.append(level);
                        break;
                    }
        }
        QString sounds;
        if (!mixer.soundsOn()) {
            sounds = tr("Sons d'environnement coupés");
        } else {
            QStringList heard;
            for (const auto &level : std::as_const(t.playing)) {
                // m_library needs no check here: t.playing is filled only when there is a library,
                // and otherwise the loop has nothing to go through.
                const auto sound = m_library->sound(level.soundID);
                // A silent sound stays in t.playing but is not named in the summary; the negated
                // test also leaves out a NaN volume.
                if (!sound || !(level.volume > 0))
                    continue;
                // A volume of 0.347 gives 34.7 and is shown as 35.
                const int percent = int(std::round(level.volume * 100));
                heard.append(tr("%1 (%2)").arg(sound->title, AppLanguage::percent(percent)));
            }
            sounds = heard.isEmpty() ? tr("Aucun son d'environnement actif") : heard.join(QStringLiteral(" · "));
        }
        QString source;
        const auto from = mixer.source();
        if (from.isScene())
            source = tr("Calé sur ta scène et ton ciel réel");
        else if (from.isDraft())
            source = tr("Mix personnalisé en cours");
        else
            source = tr("Ton mix « %1 »").arg(current.name);
        t.summary = tr("%1 — %2").arg(sounds, source);
    }

    // the lower panel
    const bool hasContent = m_library && (!m_library->sounds().isEmpty() || !m_library->music().isEmpty());
    const bool loading = (m_library && m_library->isLoading()) || (m_catalog && m_catalog->isLoading());
    // Content comes before loading, so a reload does not hide sounds or music already there. The
    // catalogue's loading counts too, even when the library itself is idle.
    t.panel = hasContent ? Panel::content : loading ? Panel::loading : Panel::empty;
    if (t.panel == Panel::empty) {
        // The library's own error is preferred to the general sentence, and is looked up only for
        // the empty panel.
        const auto error = m_library ? m_library->lastError() : std::nullopt;
        t.emptyText = error ? *error : tr("Le catalogue audio n'est pas encore là.");
    }
    return t;
}

QVariantList AmbianceModel::playingList() const
{
    QVariantList list;
    for (const auto &level : m_texts.playing)
        list.append(QVariantMap{{QStringLiteral("soundID"), level.soundID}, {QStringLiteral("volume"), level.volume}});
    return list;
}

QString AmbianceModel::panelWord() const
{
    switch (m_texts.panel) {
    case Panel::content: return QStringLiteral("content");
    case Panel::loading: return QStringLiteral("loading");
    case Panel::empty: break;
    }
    return QStringLiteral("empty");
}

QString AmbianceModel::backgroundHint(bool contemplation)
{
    return contemplation ? tr("Cliquer pour réafficher la console d'ambiance")
                         : tr("Cliquer pour admirer la scène entière sans interface");
}

bool AmbianceModel::endTextEditing(QQuickWindow *window)
{
    auto *focused = window ? window->activeFocusItem() : nullptr;
    // The check goes by class name through the meta-object, so types derived from these two, such
    // as the text fields of Qt Quick Controls, match as well. With no window or another kind of
    // item focused, nothing changes and the result is false.
    if (!focused || !(focused->inherits("QQuickTextInput") || focused->inherits("QQuickTextEdit")))
        return false;
    // Giving the focus to the window's root would hand it straight back to
    // the field, the focused child of the root's scope: the field lets go.
    focused->setFocus(false, Qt::MouseFocusReason);
    return true;
}

void AmbianceModel::openScene()
{
    // Without a posed scene the ID is empty and the click does nothing. Otherwise the route is the
    // prefix followed by the ID, so an ID "sea/cliff" leads to "piece:sea/cliff".
    if (!m_texts.scenePieceID.isEmpty() && m_navigation)
        m_navigation->go(QStringLiteral("piece:") + m_texts.scenePieceID);
}

void AmbianceModel::retry()
{
    if (m_library)
        m_library->reloadIfEmpty();
}

// ---- page state

void AmbianceModel::setSaveName(const QString &name)
{
    if (m_saveName == name)
        return;
    m_saveName = name;
    Q_EMIT saveNameChanged();
}

void AmbianceModel::setAskName(bool ask)
{
    if (m_askName == ask)
        return;
    m_askName = ask;
    Q_EMIT askNameChanged();
}

namespace {
std::optional<Ambiance> ambianceOf(const QVariant &value)
{
    // An invalid QVariant cannot be converted and becomes nullopt, which is how setRenaming() and
    // setConfirmDelete() are told to clear their value.
    return value.canConvert<Ambiance>() ? std::optional(value.value<Ambiance>()) : std::nullopt;
}
QVariant variantOf(const std::optional<Ambiance> &ambiance)
{
    // The reverse of ambianceOf(): no ambiance becomes an invalid QVariant, so a value read from a
    // getter can be given back to its setter unchanged.
    return ambiance ? QVariant::fromValue(*ambiance) : QVariant();
}
} // namespace

QVariant AmbianceModel::renaming() const
{
    return variantOf(m_renaming);
}

void AmbianceModel::setRenaming(const QVariant &value)
{
    auto ambiance = ambianceOf(value);
    // Compared by value, so setting an equal ambiance again emits nothing.
    if (ambiance == m_renaming)
        return;
    m_renaming = std::move(ambiance);
    Q_EMIT renamingChanged();
}

QVariant AmbianceModel::confirmDelete() const
{
    return variantOf(m_confirmDelete);
}

void AmbianceModel::setConfirmDelete(const QVariant &value)
{
    auto ambiance = ambianceOf(value);
    if (ambiance == m_confirmDelete)
        return;
    m_confirmDelete = std::move(ambiance);
    Q_EMIT confirmDeleteChanged();
}

void AmbianceModel::setSelectedFamily(SoundFamily family)
{
    if (m_selectedFamily == family)
        return;
    m_selectedFamily = family;
    Q_EMIT selectedFamilyChanged();
}

void AmbianceModel::setSelectedFamilyWord(const QString &word)
{
    // A word that names no family is ignored and the present selection stays.
    if (const auto family = soundFamilyFromRaw(word))
        setSelectedFamily(*family);
}

void AmbianceModel::setExpandedStyle(std::optional<MusicStyle> style)
{
    if (m_expandedStyle == style)
        return;
    m_expandedStyle = style;
    Q_EMIT expandedStyleChanged();
}

QString AmbianceModel::expandedStyleWord() const
{
    // An empty string stands for no expanded style.
    return m_expandedStyle ? toRaw(*m_expandedStyle) : QString();
}

void AmbianceModel::setExpandedStyleWord(const QString &word)
{
    setExpandedStyle(fromRaw<MusicStyle>(word));
}
