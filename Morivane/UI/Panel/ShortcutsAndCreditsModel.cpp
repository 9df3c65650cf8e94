/*
 * Supplies a panel's texts, key rows, credit blocks and credit list as Qt properties, and carries
 * out its buttons. The services are handed in through setters and may be absent, in which case
 * counts read as zero and the registry as empty. Nothing is cached: a change signalled by the
 * catalogue or the library is passed on as textsChanged, and bindings then read the values again.
 * Addresses leave through open(), which prefers the injected opener to the desktop's handler.
 */
#include "UI/Panel/ShortcutsAndCreditsModel.h"

#include "Foundation/AppLanguage.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Catalog/Catalog.h"
#include "Services/System/UpdaterService.h"
#include "UI/Design/KeyText.h"
#include "UI/Shell/MenuModel.h"
#include "UI/Shell/SceneHost.h"
#include "UI/Shell/SupportMail.h"

#include <QDesktopServices>
#include <QSysInfo>

namespace {

// Builds one row of the key table. Several keys stay separate entries, as in the row with Return
// and Ctrl+Return, so the view can draw them apart.
QVariantMap line(const QString &label, const QStringList &portableKeys)
{
    QStringList keys;
    for (const auto &key : portableKeys)
        keys.append(KeyText::display(key));
    return {{QStringLiteral("label"), label}, {QStringLiteral("keys"), keys}};
}

} // namespace

ShortcutsAndCreditsModel::ShortcutsAndCreditsModel(QObject *parent)
    : QObject(parent)
{
}

void ShortcutsAndCreditsModel::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    m_catalog = catalog;
    relink();
}

void ShortcutsAndCreditsModel::setLibrary(AudioLibrary *library)
{
    if (m_library == library)
        return;
    m_library = library;
    relink();
}

// No signal of the updater is listened to, so m_links is left alone and both notifications are
// sent straight from here.
void ShortcutsAndCreditsModel::setUpdater(UpdaterService *updater)
{
    if (m_updater == updater)
        return;
    m_updater = updater;
    Q_EMIT servicesChanged();
    Q_EMIT textsChanged();
}

// None of the texts depends on the host, so textsChanged is left out.
void ShortcutsAndCreditsModel::setHost(SceneHost *host)
{
    if (m_host == host)
        return;
    m_host = host;
    Q_EMIT servicesChanged();
}

// Drops the old connections before making new ones, since a replaced service may still be alive
// and would go on refreshing the texts. The handles are kept in m_links because a connected lambda
// cannot be named again to disconnect it.
void ShortcutsAndCreditsModel::relink()
{
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    const auto changed = [this] { Q_EMIT textsChanged(); };
    if (m_catalog)
        m_links.append(connect(m_catalog, &Catalog::piecesChanged, this, changed));
    if (m_library) {
        m_links.append(connect(m_library, &AudioLibrary::soundsChanged, this, changed));
        m_links.append(connect(m_library, &AudioLibrary::musicChanged, this, changed));
        m_links.append(connect(m_library, &AudioLibrary::creditsChanged, this, changed));
    }
    // Sent even when a service was set to null, as its counts then fall to 0.
    Q_EMIT servicesChanged();
    Q_EMIT textsChanged();
}

qsizetype ShortcutsAndCreditsModel::piecesCount() const
{
    return m_catalog ? m_catalog->pieces().size() : 0;
}

qsizetype ShortcutsAndCreditsModel::tracksCount() const
{
    return m_library ? m_library->music().size() : 0;
}

qsizetype ShortcutsAndCreditsModel::soundsCount() const
{
    return m_library ? m_library->sounds().size() : 0;
}

QString ShortcutsAndCreditsModel::title() const
{
    return tr("Morivane %1 · Raccourcis, Crédits & À propos").arg(m_updater ? m_updater->version() : UpdaterService::version());
}

QString ShortcutsAndCreditsModel::legalLine()
{
    return tr("© 2026 Corvalis Studio, tous droits réservés") + tr(" · Moteur Qt Quick & HEVC 10 bits");
}

// Music and sounds are added together here: 12 pieces, 8 music tracks and 5 sounds give 12 and 13.
QString ShortcutsAndCreditsModel::countsLine() const
{
    // the words stay plural whatever the numbers
    return tr("%1 œuvres · %2 pistes").arg(piecesCount()).arg(tracksCount() + soundsCount());
}

QString ShortcutsAndCreditsModel::everywhere()
{
    return tr("Partout sur l'ordinateur");
}

QVariantList ShortcutsAndCreditsModel::globalShortcuts()
{
    return {line(tr("Scène suivante"), {QStringLiteral("Ctrl+Alt+N")}),
            line(tr("Scène au hasard"), {QStringLiteral("Ctrl+Alt+R")}),
            line(tr("Mode Œuvre (masquer les icônes)"), {QStringLiteral("Ctrl+Alt+B")}),
            line(tr("Mini-lecteur flottant"), {QStringLiteral("Ctrl+Alt+P")})};
}

QVariantList ShortcutsAndCreditsModel::windowShortcuts()
{
    return {line(tr("Contemplation plein cadre"), {QStringLiteral("Space")}),
            line(tr("Fiche scène / Poser sur le bureau"), {QStringLiteral("Return"), QStringLiteral("Ctrl+Return")}),
            line(tr("Rechercher / Ouvrir Réglages"), {QStringLiteral("Ctrl+F"), QStringLiteral("Ctrl+,")})};
}

// Rebuilt at each read, so the third block's title follows the library; without one it shows 0 and
// 0.
QVariantList ShortcutsAndCreditsModel::creditBlocks() const
{
    const auto block = [](const QString &title, const QString &body) {
        return QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("body"), body}};
    };
    return {block(tr("Météo & Éphémérides solaires"),
                  tr("Données météo fournies par Open-Meteo. Calcul astronomique local sans suivi.")),
            block(tr("Photographie & Direction artistique 5K/4K"), tr("Créations originales %1.").arg(QStringLiteral("Corvalis Studio"))),
            block(tr("Musiques (%1 titres) & Sons d'environnement (%2 boucles)").arg(tracksCount()).arg(soundsCount()),
                  tr("Mastering -21 LUFS. Enregistrements naturels sous licence Creative Commons CC BY 3.0/4.0 "
                     "(auteurs cités dans le registre complet)."))};
}

QVariantList ShortcutsAndCreditsModel::registry() const
{
    QVariantList list;
    if (!m_library)
        return list;
    for (const SoundCredit &credit : m_library->credits()) {
        // The three-argument arg() fills the places in one pass, so a title that itself contains
        // %2 is printed as it is and does not swallow the author.
        list.append(QVariantMap{{QStringLiteral("sound"), credit.sound},
                                {QStringLiteral("text"), tr("« %1 » par %2 · %3").arg(credit.title, credit.author, credit.license)},
                                {QStringLiteral("url"), credit.url}});
    }
    return list;
}

void ShortcutsAndCreditsModel::open(const QUrl &url)
{
    if (m_opener)
        m_opener(url);
    else
        QDesktopServices::openUrl(url);
}

void ShortcutsAndCreditsModel::replayIntro()
{
    if (m_host)
        m_host->setShowOnboarding(true);
}

void ShortcutsAndCreditsModel::openHelp()
{
    open(MenuModel::helpUrl(AppLanguage::isFrench()));
}

void ShortcutsAndCreditsModel::reportProblem()
{
    // UpdaterService::version() is static, so a report carries a version even when no updater is
    // set.
    const QString version = m_updater ? m_updater->version() : UpdaterService::version();
    open(SupportMail::url(version, QSysInfo::prettyProductName(), SupportMail::screenSizes()));
}

// The SoundCredit is a throwaway built around the address, so the test applied is the one link()
// makes. When link() gives no value, nothing is opened and the caller gets false; otherwise the
// address it returned is opened, not the argument.
bool ShortcutsAndCreditsModel::openCredit(const QUrl &url)
{
    // the address comes from the downloaded sound catalogue
    const auto safe = SoundCredit{QString(), QString(), QString(), url, QString(), false}.link();
    if (!safe)
        return false;
    open(*safe);
    return true;
}
