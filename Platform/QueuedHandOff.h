#pragma once

#include "HandOff.h"

#include <functional>

class QObject;
class QThread;

namespace Platform {

// Runs `call` on the thread `context` lives in, from its event loop, once
// this thread's earlier calls to it have run: a queued
// QMetaObject::invokeMethod(context, call) whose hand-off the thread
// sanitizer is told of (HandOff.h). All of the call, its captures included,
// is made before the hand-off and destroyed on the receiving thread, where
// Qt's own queued call copies it afterwards, inside its templates. Nothing
// runs if `context` is gone by then.
void postTo(QObject *context, std::function<void()> call);

// What `thread` does up to its end is seen by the thread that waits for it
// with QThread::wait(), inside Qt, then calls takeOver(&thread). Called
// before the thread starts.
void handOverAtEnd(QThread &thread);

} // namespace Platform
