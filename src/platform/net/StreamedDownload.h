#pragma once

#include "platform/net/OAuthSession.h"

#include <QString>

#include <functional>

// Downloads through `session` into `destination`. The body goes, piece by piece as it arrives, to
// a temporary file beside the destination, written on a thread of its own; the file replaces the
// destination only once a whole 2xx answer is in, else it is removed and the destination is left
// as it was. Progress (bytes received so far, the answer's length or -1) and the completion come
// on the main thread; progress only for a 2xx answer. `keep`, when given, is asked on the writer
// thread just before the file would be put in place: false drops it.
void streamToFile(OAuthSession& session, OAuthSession::MakeReply make, const QString& destination,
    std::function<void(qint64 received, qint64 total)> progress, std::function<void(bool succeeded)> completion,
    std::function<bool()> keep = {});
