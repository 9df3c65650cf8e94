/*
 * Keeps a surface in step with a snapshot that is read again at every poll: a still picture, and a
 * video loop over it when the settings and the battery allow. reloadFromSnapshot compares the
 * snapshot's revision and paths with the current ones and changes only what differs. Stills are
 * decoded on another thread and come back through a generation number; loops are made and dropped
 * directly. setUp loads both without playing, and startAnimation begins the polling and the
 * playing.
 */
#include "SaverController.h"

#include "Shared/SharedFiles.h"
#include "Shared/WidgetSnapshot.h"

#include "Clock.h"
#include "PowerSource.h"
#include "VideoLooper.h"
#include "Linux/PictureFile.h"
#include "PoolRun.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>

#include <sys/stat.h>

namespace {

// A still's file is a few megabytes; this only keeps a stray file from being read whole.
constexpr qint64 maxStillBytes = 256LL * 1024 * 1024;
// A bounded picture takes 3840 × 3840 × 4 bytes at most; the decoder may
// need a little more on its way.
constexpr int allocationLimitMegabytes = 96;

// One thread, so pictures are decoded one after another and their memory does not add up. The pool
// is never deleted, so leaving the process does not wait in its destructor for a running decode.
QThreadPool &decodePool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

} // namespace

SaverController::Folders SaverController::Folders::standard()
{
    return Folders{SaverSnapshot::sharedDirectory(), WidgetSnapshot::container()};
}

SaverController::SaverController(SaverSurface &surface, Platform::VideoLoopers &loopers, Platform::PowerSource &power,
                                 Platform::Clock &clock, Folders folders, QObject *parent)
    : QObject(parent)
    , m_surface(surface)
    , m_loopers(loopers)
    , m_power(power)
    , m_folders(std::move(folders))
    , m_poll(clock.createTimer(Platform::ClockTimer::Kind::Repeating, this))
{
    connect(m_poll, &Platform::ClockTimer::timeout, this, &SaverController::reloadFromSnapshot);
}

SaverController::~SaverController()
{
    unloadLoop();
}

void SaverController::setUp()
{
    reloadFromSnapshot();
}

void SaverController::startAnimation()
{
    // Set before the reload, which starts a loop only while animating.
    m_animating = true;
    m_poll->start(pollInterval);
    reloadFromSnapshot();
    const auto state = SaverSnapshot::load(m_folders.shared);
    if (state && state->animateLoops && m_currentLoopPath && m_looper)
        m_looper->setPlaying(true);
}

void SaverController::stopAnimation()
{
    unloadLoop();
    // Forgotten so that the next reload makes the loop again; with the path kept and the revision
    // unchanged, it would take the loop as already loaded and return.
    m_currentLoopPath.reset();
    m_poll->stop();
    m_animating = false;
}

void SaverController::windowLost()
{
    stopAnimation();
    m_surface.clearStill();
    ++m_stillGeneration; // a picture still decoding no longer belongs on screen
    // With the path forgotten, the next reload decodes the still again even at an unchanged
    // revision.
    m_currentStillPath.reset();
}

// The order matters: the surface must let go of the looper before it is destroyed.
void SaverController::unloadLoop()
{
    if (m_looper) {
        m_looper->setPlaying(false);
        m_surface.showLoop(nullptr);
        m_looper.reset();
    }
}

void SaverController::reloadFromSnapshot()
{
    // When no snapshot can be loaded, what is on screen stays.
    const auto state = SaverSnapshot::load(m_folders.shared);
    if (!state)
        return;
    const qint64 previousRevision = m_currentRevision;
    m_currentRevision = state->revision;
    const bool sameRevision = state->revision == previousRevision;

    // A new revision decodes the still again even when its path is the same.
    if (!sameRevision || state->stillPath != m_currentStillPath) {
        m_currentStillPath = state->stillPath;
        if (state->stillPath && isMediaFile(*state->stillPath, m_folders)) {
            decodeStill(*state->stillPath);
        } else {
            ++m_stillGeneration;
            m_surface.clearStill();
        }
    }

    std::optional<QString> wanted;
    // Worked out at every poll, so the battery counts without a new revision: when the charge
    // falls from 21 to 20 with pauseOnBattery set, wanted becomes empty, both returns below are
    // passed and the loop is unloaded.
    if (state->animateLoops && (!state->pauseOnBattery || !isLowBattery(m_power)) && state->loopPath
        && isMediaFile(*state->loopPath, m_folders))
        wanted = state->loopPath;

    if (sameRevision && wanted && wanted == m_currentLoopPath) {
        if (m_animating && m_looper && !m_looper->isPlaying())
            m_looper->setPlaying(true);
        return;
    }
    if (sameRevision && !wanted && !m_currentLoopPath) {
        m_surface.showLoop(nullptr);
        if (m_looper && m_looper->isPlaying())
            m_looper->setPlaying(false);
        return;
    }
    m_currentLoopPath = wanted;
    unloadLoop();
    if (!wanted) {
        m_surface.showLoop(nullptr);
        return;
    }
    m_looper = m_loopers.create(*wanted);
    m_surface.showLoop(m_looper.get());
    if (m_animating)
        m_looper->setPlaying(true);
}

void SaverController::decodeStill(const QString &path)
{
    // Each request takes a new number and only the latest may reach the surface: if 6 is asked for
    // while 5 still decodes, 5 is dropped when it finishes, without a signal.
    const quint64 generation = ++m_stillGeneration;
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation, path] {
        watcher->deleteLater();
        if (generation != m_stillGeneration)
            return;
        const QImage image = watcher->result();
        if (image.isNull())
            m_surface.clearStill();
        else
            m_surface.showStill(image);
        Q_EMIT stillSettled(path, !image.isNull());
    });
    // Runs on the pool's thread, so it works on its own copy of the path and touches no member.
    QFuture<QImage> decoded = Platform::runOn(decodePool(), [path] { return downsampledImage(path, maxStillPixels); });
    watcher->setFuture(decoded);
}

QImage SaverController::downsampledImage(const QString &path, int maxPixels)
{
    const auto contents = SharedFiles::readRegular(path, maxStillBytes);
    if (!contents)
        return {};
    return Platform::PictureFile::decodeBounded(contents->bytes, maxPixels, allocationLimitMegabytes);
}

bool SaverController::isLowBattery(Platform::PowerSource &power)
{
    if (power.lowPowerMode())
        return true;
    const auto reading = power.read();
    if (!reading.onBattery || reading.sources.isEmpty())
        return false;
    // Only the first source counts. A charge of 20 is low, 21 is not, and an unknown one is taken
    // as not low.
    const auto capacity = reading.sources.first().currentCapacity;
    return capacity && *capacity < 21;
}

bool SaverController::isMediaFile(const QString &path, const Folders &folders)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    // The file must lie directly in one of the folders; one in a subfolder is refused. cleanPath
    // resolves ".." first, so the comparison sees the real parent in the text of the path.
    const QString parent = QFileInfo(QDir::cleanPath(path)).path();
    const bool inside = parent == QDir::cleanPath(folders.shared)
                        || (folders.container && parent == QDir::cleanPath(*folders.container));
    if (!inside)
        return false;
    struct stat st = {};
    // lstat does not follow a link, so a symbolic link is refused even when it leads to a regular
    // file.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}
