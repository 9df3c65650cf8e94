#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class QNetworkReply;

namespace NetworkReplyWait {

// Resumes once `reply` has finished or has been deleted (with its network
// manager, say), always from the event loop. Awaiting the reply's own
// `finished` signal resumes through a queued call that dies with the reply,
// so a reply deleted in between would leave its awaiter waiting for ever.
// Check what owns the reply after the wait: it may be gone.
QCoro::Task<> untilEnded(QNetworkReply *reply);

// What went wrong with a finished reply, in words for the user: an HTTP
// status outside 200 to 299, or the transfer's failure (time-out, cut,
// unreachable server, another network error). Nothing when it succeeded.
std::optional<QString> failureText(const QNetworkReply &reply);

} // namespace NetworkReplyWait
