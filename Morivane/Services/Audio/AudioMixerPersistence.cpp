/*
 * Carries the mixer's choice of sound and its list of saved ambiances from one launch to the next.
 * The choice and the draft go into the defaults store, while the list is one JSON array in the
 * file at m_store. restoreSource() looks ids up in m_saved, so readSaved() has to run before it,
 * or a saved choice falls back to the scene. m_storeUnclean ties reading to writing: readSaved()
 * raises it when something did not read, and persist() then moves the old file away before writing
 * a new one.
 */
#include "Services/Audio/AudioMixer.h"

#include "Foundation/Defaults.h"
#include "Foundation/Log.h"
#include "Platform/Clock.h"
#include "Services/Catalog/CacheManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace {
const QString kSource = QStringLiteral("audio.source");
const QString kDraft = QStringLiteral("audio.draft");
const QString kAmbiance = QStringLiteral("ambiance");
const QString kOrigin = QStringLiteral("origin");
} // namespace

// With no cache root the path is empty: readSaved() then returns at once and persist() reports an
// error instead of writing.
QString AudioMixer::defaultStore()
{
    const auto root = CacheManager::root();
    return root ? *root + QStringLiteral("/ambiances.json") : QString();
}

void AudioMixer::persistSource()
{
    m_defaults.set(kSource, m_source.word());
    // Without a draft the stored one goes too, or the next launch would bring back a draft that no
    // longer exists.
    if (!m_draft) {
        m_defaults.remove(kDraft);
        return;
    }
    const QJsonObject stored{{kAmbiance, m_draft->toJson()}, {kOrigin, m_draftOrigin.word()}};
    m_defaults.set(kDraft, QJsonDocument(stored).toJson(QJsonDocument::Compact));
}

// Anything that is not the id of an ambiance now in m_saved ends as the scene: no word, a
// malformed one, or the id of an ambiance that has since gone.
AudioMixer::Source AudioMixer::savedSource(const std::optional<QString> &word) const
{
    // exactly the 8-4-4-4-12 form, in either case
    if (!word || word->size() != 36)
        return Source::scene();
    const auto id = QUuid::fromString(*word);
    if (id.isNull())
        return Source::scene();
    for (const auto &ambiance : m_saved)
        if (ambiance.id == id)
            return Source::saved(id);
    return Source::scene();
}

void AudioMixer::restoreSource()
{
    // The draft is restored before the source, because the word "draft" further down only counts
    // once m_draft is set.
    if (const auto data = m_defaults.data(kDraft)) {
        const auto object = QJsonDocument::fromJson(*data).object();
        const auto origin = object.value(kOrigin);
        if (auto stored = Ambiance::fromJson(object.value(kAmbiance)); stored && origin.isString()) {
            setDraft(std::move(stored).value());
            setDraftOrigin(savedSource(origin.toString()));
        } else if (auto bare = Ambiance::fromJson(object); bare) {
            // the earlier form: the ambiance alone, made from the scene
            setDraft(std::move(bare).value());
        }
    }
    const auto word = m_defaults.string(kSource);
    // A stored "draft" whose content did not read falls back to the scene. Other words go through
    // savedSource(), which also gives the scene for whatever is not a known id.
    if (word == QStringLiteral("draft"))
        setSource(m_draft ? Source::draft() : Source::scene());
    else
        setSource(savedSource(word));
}

void AudioMixer::readSaved()
{
    QFile file(m_store);
    // A missing file is not an error: the flag stays as it was and m_saved is left alone.
    if (m_store.isEmpty() || !QFileInfo(m_store).isFile())
        return;
    // whatever does not read is left in the file, and the file is set aside
    // before anything is written over it
    const auto unclean = [&](const QString &why) {
        m_storeUnclean = true;
        qCWarning(lcSon, "ambiances enregistrées illisibles (%s) : %s", qUtf8Printable(why), qUtf8Printable(m_store));
    };
    if (!file.open(QIODevice::ReadOnly)) {
        unclean(file.errorString());
        return;
    }
    // readAll() can return part of the file when reading fails, so the error state is tested
    // before the bytes are parsed.
    const auto bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        unclean(file.errorString());
        return;
    }
    QJsonParseError parsing;
    const auto document = QJsonDocument::fromJson(bytes, &parsing);
    if (parsing.error != QJsonParseError::NoError) {
        unclean(parsing.errorString());
        return;
    }
    if (!document.isArray()) {
        unclean(QStringLiteral("liste attendue"));
        return;
    }
    QList<Ambiance> saved;
    // One bad entry does not cost the others. With three entries and the second unreadable, two
    // are kept and the flag is raised, so the next persist() sets aside the file that still holds
    // all three.
    for (const auto &element : document.array()) {
        auto ambiance = Ambiance::fromJson(element);
        if (ambiance)
            saved.append(std::move(ambiance).value());
        else
            unclean(ambiance.error());
    }
    setSaved(std::move(saved));
}

// Returns true when nothing stands in the way of writing. If the rename fails the flag stays up,
// and the next persist() tries again.
bool AudioMixer::keepStoreAside()
{
    if (!QFile::exists(m_store)) {
        m_storeUnclean = false;
        return true;
    }
    const auto stamp = m_clock.now().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString aside = m_store + QStringLiteral(".unreadable-") + stamp;
    // Looks for a free name, adding -2, then -3 and so on, since QFile::rename() refuses to
    // replace an existing file.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_store + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(m_store, aside))
        return false;
    m_storeUnclean = false;
    qCWarning(lcSon, "ambiances illisibles mises de côté : %s", qUtf8Printable(aside));
    setLastError(tr("Des ambiances enregistrées étaient illisibles : le fichier d'origine est conservé sous %1.")
                     .arg(aside));
    return true;
}

void AudioMixer::persist()
{
    const auto failed = [this](const QString &why) {
        setLastError(tr("Les ambiances n'ont pas pu être enregistrées : %1").arg(why));
    };
    if (m_store.isEmpty()) {
        failed(tr("aucun dossier de données."));
        return;
    }
    const auto folder = QFileInfo(m_store).absolutePath();
    if (!QDir().mkpath(folder)) {
        failed(tr("le dossier %1 ne peut pas être créé.").arg(folder));
        return;
    }
    if (QFileInfo(m_store).exists() && !QFileInfo(m_store).isFile()) {
        failed(tr("%1 n'est pas un fichier.").arg(m_store));
        return;
    }
    if (m_storeUnclean && !keepStoreAside()) {
        // never write over what we could not read and could not keep
        failed(tr("le fichier illisible %1 ne peut pas être mis de côté.").arg(m_store));
        return;
    }
    QJsonArray array;
    for (const auto &ambiance : std::as_const(m_saved))
        array.append(ambiance.toJson());
    const auto bytes = QJsonDocument(array).toJson();
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // or short write leaves what stood at m_store untouched.
    QSaveFile file(m_store);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        failed(file.errorString());
}
