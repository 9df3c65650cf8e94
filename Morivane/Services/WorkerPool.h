#pragma once

class QThreadPool;

// The named thread pools of the services, so that long file work never
// starves the global pool that Qt itself uses.
namespace WorkerPool {

// Downloads written to disk, hashing, cache scans and purges.
QThreadPool &files();

} // namespace WorkerPool
