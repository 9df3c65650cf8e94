/*
 * Shares one looper per file among many users. create looks the path up among weak pointers and
 * returns a Holder, and the holders' shared pointers alone keep an Entry and its looper alive.
 * Each Holder has its own sinks and playing flag, and gives the sinks to the looper only while it
 * plays. After each change of a flag, Entry::updatePlaying starts or stops the looper for all of
 * them.
 */
#include "SharedVideoLoopers.h"

#include <QPointer>
#include <QVideoSink>

namespace {
QPointer<SharedVideoLoopers> g_provided;
}

// The one looper of a file and who holds it.
struct SharedVideoLoopers::Entry
{
    std::unique_ptr<Platform::VideoLooper> looper;
    // Plain pointers: a Holder adds itself when built and removes itself when destroyed.
    QList<Platform::VideoLooper *> holders;

    void updatePlaying();
};

namespace {

class Holder : public Platform::VideoLooper
{
public:
    explicit Holder(std::shared_ptr<SharedVideoLoopers::Entry> entry)
        : m_entry(std::move(entry))
    {
        m_entry->holders.append(this);
        connect(m_entry->looper.get(), &Platform::VideoLooper::statusChanged, this,
                &Platform::VideoLooper::statusChanged);
    }

    ~Holder() override
    {
        // The sinks leave while m_entry still holds the looper; then this holder is taken off the
        // list so the recount ignores it.
        detach();
        m_entry->holders.removeAll(this);
        m_entry->updatePlaying();
    }

    QString path() const override { return m_entry->looper->path(); }
    Status status() const override { return m_entry->looper->status(); }
    // The holder's own flag, not the looper's, which may be running for another holder.
    bool isPlaying() const override { return m_playing; }

    void setPlaying(bool playing) override
    {
        if (playing == m_playing)
            return;
        m_playing = playing;
        // With two holders playing, pausing one takes its sinks off the looper, and the recount
        // leaves the looper running for the other.
        if (playing)
            attach();
        else
            detach();
        m_entry->updatePlaying();
    }

    void addSink(QVideoSink *sink) override
    {
        if (!sink || m_sinks.contains(sink))
            return;
        // An invalid size means none was set yet; attach does not pass it on.
        m_sinks.insert(sink, QSize());
        if (m_playing)
            m_entry->looper->addSink(sink);
    }

    void removeSink(QVideoSink *sink) override
    {
        if (!m_sinks.remove(sink))
            return;
        m_entry->looper->removeSink(sink);
    }

    void setSinkSize(QVideoSink *sink, const QSize &pixels) override
    {
        const auto found = m_sinks.find(sink);
        if (found == m_sinks.end())
            return;
        // Remembered while paused too, so attach can hand it over when playing resumes.
        found.value() = pixels;
        if (m_playing)
            m_entry->looper->setSinkSize(sink, pixels);
    }

    // Acts on the shared looper, so each holder of the file is affected.
    void restart() override { m_entry->looper->restart(); }

private:
    void attach()
    {
        for (auto it = m_sinks.cbegin(); it != m_sinks.cend(); ++it) {
            if (!it.key())
                continue;
            m_entry->looper->addSink(it.key());
            if (it.value().isValid())
                m_entry->looper->setSinkSize(it.key(), it.value());
        }
    }

    void detach()
    {
        for (auto it = m_sinks.cbegin(); it != m_sinks.cend(); ++it)
            m_entry->looper->removeSink(it.key());
    }

    std::shared_ptr<SharedVideoLoopers::Entry> m_entry;
    bool m_playing = false;
    QHash<QVideoSink *, QSize> m_sinks;
};

} // namespace

void SharedVideoLoopers::Entry::updatePlaying()
{
    bool any = false;
    for (auto *holder : std::as_const(holders))
        any = any || holder->isPlaying();
    if (looper->isPlaying() != any)
        looper->setPlaying(any);
}

SharedVideoLoopers::SharedVideoLoopers(Platform::VideoLoopers &loopers, QObject *parent)
    : QObject(parent)
    , m_loopers(loopers)
{
}

SharedVideoLoopers::~SharedVideoLoopers()
{
    // The guarded pointer would clear itself only in the QObject destructor, after this class's
    // part is gone.
    if (g_provided == this)
        g_provided = nullptr;
}

std::unique_ptr<Platform::VideoLooper> SharedVideoLoopers::create(const QString &path)
{
    // Null both for an unknown path and for one whose last holder went; either way a new looper is
    // made.
    auto entry = m_entries.value(path).lock();
    if (!entry) {
        entry = std::make_shared<Entry>();
        entry->looper = m_loopers.create(path);
        m_entries.insert(path, entry);
    }
    // forget the files whose last holder went
    m_entries.removeIf([](const auto &it) { return it.value().expired(); });
    // The local shared pointer has kept a new entry alive through the sweep above; from here the
    // holder does.
    return std::make_unique<Holder>(entry);
}

int SharedVideoLoopers::looperCount() const
{
    int count = 0;
    // An expired entry stays in the table until the next create, so it is skipped here.
    for (const auto &entry : m_entries)
        count += entry.expired() ? 0 : 1;
    return count;
}

void SharedVideoLoopers::provide(SharedVideoLoopers *loopers)
{
    g_provided = loopers;
}

SharedVideoLoopers *SharedVideoLoopers::provided()
{
    return g_provided.data();
}
