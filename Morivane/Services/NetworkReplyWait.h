#pragma once

#include <QCoro/QCoroTask>

class QNetworkReply;

namespace NetworkReplyWait {

// Resumes once `reply` has finished or has been deleted (with its network
// manager, say), always from the event loop. Awaiting the reply's own
// `finished` signal resumes through a queued call that dies with the reply,
// so a reply deleted in between would leave its awaiter waiting for ever.
// Check what owns the reply after the wait: it may be gone.
QCoro::Task<> untilEnded(QNetworkReply *reply);

} // namespace NetworkReplyWait
