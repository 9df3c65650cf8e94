#pragma once

class QThreadPool;

// The named thread pools of the services, so that long file work never
// starves the global pool that Qt itself uses.
namespace WorkerPool {

// Downloads written to disk, hashing, cache scans and purges.
QThreadPool &files();
// Decoding and encoding pictures and video frames: processor-bound.
QThreadPool &images();

} // namespace WorkerPool
