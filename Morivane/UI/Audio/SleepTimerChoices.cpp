/*
 * Serves a fixed table of menu rows to the views and turns a picked row into a call on the mixer.
 * Titles and kinds come from the table, while check marks are asked of the mixer at each read. A
 * pick changes the mixer alone; the mixer's own signals then make the views read the marks again,
 * so a change made elsewhere shows here too.
 */
#include "UI/Audio/SleepTimerChoices.h"

#include "Services/Audio/AudioMixer.h"

SleepTimerChoices::SleepTimerChoices(QObject *parent)
    : QAbstractListModel(parent)
{
}

SleepTimerChoices::SleepTimerChoices(AudioMixer &mixer, QObject *parent)
    : QAbstractListModel(parent)
{
    setMixer(&mixer);
}

// A row's position here is the number that data() and trigger() take: 0 is "Désactivé", 3 the
// 25-minute cycle, 11 the chime. The table is shared and constant, so no row is ever inserted or
// removed.
const QList<SleepTimerChoices::Row> &SleepTimerChoices::rows()
{
    // texts are looked up when drawn, so that they follow the language
    static const QList<Row> table{
        {Kind::item, QT_TR_NOOP("Désactivé"), SleepTimer::off},
        {Kind::divider, nullptr},
        {Kind::section, QT_TR_NOOP("Cycle Focus")},
        {Kind::item, nullptr, SleepTimer::m25},
        {Kind::item, nullptr, SleepTimer::m45},
        {Kind::section, QT_TR_NOOP("Minuteur de veille")},
        {Kind::item, nullptr, SleepTimer::m15},
        {Kind::item, nullptr, SleepTimer::m30},
        {Kind::item, nullptr, SleepTimer::h1},
        {Kind::item, nullptr, SleepTimer::h2},
        {Kind::divider, nullptr},
        {Kind::item, QT_TR_NOOP("Cloche japonaise en fin de session"), std::nullopt, true},
    };
    return table;
}

QString SleepTimerChoices::title(const Row &row)
{
    // The table's text wins over the timer's title, which is how the "off" timer reads
    // "Désactivé". A divider has neither and gives an empty title.
    if (row.text)
        return tr(row.text);
    // a timer's own title
    return row.timer ? SleepTimers::title(*row.timer) : QString();
}

QObject *SleepTimerChoices::mixerObject() const
{
    return m_mixer;
}

void SleepTimerChoices::setMixerObject(QObject *mixer)
{
    // An object of another type casts to null, which detaches the model.
    setMixer(qobject_cast<AudioMixer *>(mixer));
}

void SleepTimerChoices::setMixer(AudioMixer *mixer)
{
    if (m_mixer == mixer)
        return;
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    m_mixer = mixer;
    if (mixer) {
        // Only these two roles depend on the mixer, so kinds and titles need no new read.
        const auto refresh = [this] {
            Q_EMIT dataChanged(index(0), index(rowCount() - 1), {CheckedRole, SymbolRole});
        };
        m_links.append(connect(mixer, &AudioMixer::timerChanged, this, refresh));
        m_links.append(connect(mixer, &AudioMixer::timerChimeChanged, this, refresh));
    }
    Q_EMIT dataChanged(index(0), index(rowCount() - 1), {CheckedRole, SymbolRole});
    Q_EMIT mixerChanged();
}

bool SleepTimerChoices::isChecked(const Row &row) const
{
    if (!m_mixer)
        return false;
    if (row.timer)
        return m_mixer->timer() == *row.timer;
    // Dividers and headings carry neither timer nor chime, so they end here unchecked.
    return row.chime && m_mixer->timerChime();
}

int SleepTimerChoices::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows().size());
}

QVariant SleepTimerChoices::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto &row = rows().at(index.row());
    switch (role) {
    case KindRole:
        switch (row.kind) {
        case Kind::item: return QStringLiteral("item");
        case Kind::divider: return QStringLiteral("divider");
        case Kind::section: return QStringLiteral("section");
        }
        return {};
    case Qt::DisplayRole:
    case TitleRole: return title(row);
    case CheckedRole: return isChecked(row);
    case SymbolRole: return isChecked(row) ? QStringLiteral("checkmark") : QString();
    case MinutesRole: return row.timer ? SleepTimers::minutes(*row.timer) : -1;
    }
    return {};
}

QHash<int, QByteArray> SleepTimerChoices::roleNames() const
{
    // This replaces the base class's names, so QML reads the text as "title"; DisplayRole stays
    // for C++ callers.
    return {{KindRole, "kind"},
            {TitleRole, "title"},
            {CheckedRole, "checked"},
            {SymbolRole, "symbol"},
            {MinutesRole, "minutes"}};
}

void SleepTimerChoices::trigger(int row)
{
    if (!m_mixer || row < 0 || row >= rowCount())
        return;
    const auto &chosen = rows().at(row);
    if (chosen.timer)
        m_mixer->setTimer(*chosen.timer);
    else if (chosen.chime)
        m_mixer->setTimerChime(!m_mixer->timerChime());
}
