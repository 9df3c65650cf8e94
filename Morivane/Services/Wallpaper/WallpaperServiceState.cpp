/*
 * Loads and stores the pose in m_defaults: the state of each display, the current scene and the
 * earlier desktop pictures. loadPersisted() fills the fields, moves number-based display keys to
 * UUIDs, brings the current ID into line with the states and converts an older single-picture
 * form. It calls persist() only on the paths where something changed. persist() writes the fields,
 * syncs them to disk and then hands the scene to the saver.
 */
#include "Services/Wallpaper/WallpaperService.h"

#include "Foundation/Defaults.h"
#include "Foundation/Log.h"
#include "Services/Wallpaper/DesktopTryOn.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
const QString kAppliedStates = QStringLiteral("appliedStates");
const QString kPreviousDesktop = QStringLiteral("previousDesktop");
const QString kCurrentPiece = QStringLiteral("currentPiece");
const QString kAppliedURL = QStringLiteral("appliedURL");
const QString kCurrentLoopURL = QStringLiteral("currentLoopURL");

QByteArray encodePictures(const QHash<QString, QUrl> &pictures)
{
    QJsonObject object;
    // Fully encoded, so that the strict parse in decodePictures() accepts it: a space in a file
    // name is written as %20.
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        object.insert(it.key(), it->toString(QUrl::FullyEncoded));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QHash<QString, QUrl>> decodePictures(const QByteArray &data)
{
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QHash<QString, QUrl> pictures;
    const auto object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // One bad entry rejects the whole set and not just itself; loadPersisted() then leaves
        // m_previousDesktop untouched.
        if (!it->isString())
            return std::nullopt;
        const QUrl url(it->toString(), QUrl::StrictMode);
        if (!url.isValid())
            return std::nullopt;
        pictures.insert(it.key(), url);
    }
    return pictures;
}
} // namespace

QHash<QString, ScreenState> WallpaperService::migrateScreenKeys(const QHash<QString, ScreenState> &stored,
                                                                const QHash<QString, QString> &numbers)
{
    static const QRegularExpression numbered(QStringLiteral("^screen-[0-9]+$"));
    QHash<QString, ScreenState> migrated;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // With numbers holding "screen-2" for UUID U, the entry "screen-2" moves to U unless U is
        // stored already. An entry "screen-3" that has no known UUID is dropped, while keys of
        // another form, such as UUIDs and names, are kept.
        if (const auto uuid = numbers.constFind(it.key()); uuid != numbers.cend()) {
            // the entry already stored under the UUID wins
            if (!stored.contains(*uuid))
                migrated.insert(*uuid, *it);
        } else if (!numbered.match(it.key()).hasMatch()) {
            migrated.insert(it.key(), *it);
        }
    }
    return migrated;
}

void WallpaperService::loadPersisted()
{
    bool changed = false;
    if (const auto data = m_defaults.data(kAppliedStates)) {
        if (const auto decoded = ScreenState::decode(*data)) {
            QHash<QString, QString> numbers;
            for (const auto &display : connectedDisplays()) {
                if (!display.number)
                    continue;
                if (const auto uuid = displayUUID(*display.number, m_platform.displays))
                    numbers.insert(QStringLiteral("screen-") + QString::number(*display.number), *uuid);
            }
            m_states = migrateScreenKeys(*decoded, numbers);
            // Compared with the decoded states so that a load without any migration causes no
            // write of its own.
            changed = m_states != *decoded;
        } else {
            qCWarning(lcFond, "états enregistrés illisibles, ignorés");
        }
    }
    if (const auto data = m_defaults.data(kPreviousDesktop)) {
        if (const auto decoded = decodePictures(*data))
            m_previousDesktop = *decoded;
    }
    m_currentPieceID = m_defaults.string(kCurrentPiece);

    // The current scene is the one on the first display.
    const auto displays = connectedDisplays();
    // Without a display, or without a state for the first one, this is the end iterator and the
    // stored current ID is not overruled here.
    const auto first = displays.isEmpty() ? m_states.cend() : m_states.constFind(identifier(displays.first()));
    if (first != m_states.cend() && m_currentPieceID != first->pieceID) {
        m_currentPieceID = first->pieceID;
        // This also saves any migrated keys, as persist() writes all the states. The early return
        // skips nothing needed: m_states has an entry, so the conversion at the end could not run.
        persist();
        return;
    }
    const bool currentShown = std::any_of(m_states.cbegin(), m_states.cend(), [&](const ScreenState &state) {
        return state.pieceID == m_currentPieceID;
    });
    // The current scene is on none of the stored displays, so one that is takes its place. Without
    // a current ID nothing is chosen here.
    if (!m_states.isEmpty() && m_currentPieceID && !currentShown) {
        m_currentPieceID = m_states.cbegin()->pieceID;
        persist();
    } else if (changed) {
        persist();
    }

    // The form of older versions: one still and one loop for every display.
    const auto appliedURL = m_defaults.string(kAppliedURL);
    // Tried only when no state was loaded, so the old single picture cannot overwrite states kept
    // per display.
    if (m_states.isEmpty() && m_currentPieceID && appliedURL) {
        ScreenState state{*m_currentPieceID, QUrl::fromLocalFile(*appliedURL), std::nullopt};
        if (const auto loop = m_defaults.string(kCurrentLoopURL))
            state.loopURL = QUrl::fromLocalFile(*loop);
        for (const auto &display : displays)
            m_states.insert(identifier(display), state);
        // The old keys are removed before persist(), whose sync writes the removal and the new
        // form together.
        m_defaults.remove(kAppliedURL);
        m_defaults.remove(kCurrentLoopURL);
        persist();
    }
}

void WallpaperService::persist()
{
    // A scene on trial is not the user's choice: the stored scene stays the
    // one of before until the try-on is kept, and a start after a crash
    // during the try-on brings that one back.
    if (!(m_tryOn && m_tryOn->isActive())) {
        m_defaults.set(kAppliedStates, ScreenState::encode(m_states));
        if (m_currentPieceID)
            m_defaults.set(kCurrentPiece, *m_currentPieceID);
        else
            m_defaults.remove(kCurrentPiece);
    }
    // Outside the condition above, so the earlier desktop pictures are stored during a try-on too.
    m_defaults.set(kPreviousDesktop, encodePictures(m_previousDesktop));
    // On disk before the pose is reported done: a process killed right after
    // must not bring the earlier scene back at the next start.
    m_defaults.sync();
    // Runs during a try-on as well and reads the fields, not the stored values, so the saver is
    // handed the scene on trial.
    syncSaverSnapshot();
}

// Has the scene stored only if the try-on is no longer active; before that, persist() leaves the
// stored scene alone.
void WallpaperService::storeTriedScene()
{
    persist();
}
