#pragma once

#include "Platform/VideoLooper.h"

#include <QHash>
#include <QObject>

#include <memory>

// One decoder per loop file in the whole program. Every `create` of a file
// returns a holder of that file's one looper: the looper runs while any of
// its holders plays, and a holder that does not play takes no frames, so
// its sinks keep their last picture while the others go on (a desktop
// paused for the battery stays still under a playing preview). The looper
// ends with its last holder.
class SharedVideoLoopers : public QObject, public Platform::VideoLoopers
{
    Q_OBJECT
public:
    struct Entry;

    explicit SharedVideoLoopers(Platform::VideoLoopers &loopers, QObject *parent = nullptr);
    ~SharedVideoLoopers() override;

    std::unique_ptr<Platform::VideoLooper> create(const QString &path) override;

    // Files that have a looper now.
    int looperCount() const;

    // The instance the interface's previews use; the caller keeps ownership.
    static void provide(SharedVideoLoopers *loopers);
    static SharedVideoLoopers *provided();

private:
    Platform::VideoLoopers &m_loopers;
    QHash<QString, std::weak_ptr<Entry>> m_entries;
};
