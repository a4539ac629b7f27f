/*
 * Decides a launch's role by polling. Each round takes the instance lock and listens, or hands the
 * URLs to the process that holds it. Rounds repeat every 20 ms until the patience runs out.
 */
#include "app/LaunchClaim.h"

#include "platform/core/Console.h"
#include "platform/core/InstanceLock.h"
#include "platform/net/OpenUrlChannel.h"

#include <QDeadlineTimer>
#include <QThread>

LaunchRole claimHome(
    InstanceLock& lock, OpenUrlChannel& channel, const QList<QUrl>& urls, std::chrono::milliseconds patience)
{
    const QDeadlineTimer deadline(patience);
    for (;;) {
        if (lock.tryLock()) {
            // A failed listen is only logged; this process still runs the app.
            if (!channel.listen())
                Console::print(QStringLiteral("Later launches cannot reach this app: its local socket failed."));
            return LaunchRole::RunApp;
        }
        // Each hand-off may wait only for what is left of the patience.
        if (OpenUrlChannel::handOff(urls, channel.serverName(), int(deadline.remainingTime())))
            return LaunchRole::HandedOff;
        if (deadline.hasExpired())
            return LaunchRole::NoAnswer;
        // The app holding the lock is between taking it and listening, or between closing and ending.
        QThread::msleep(20);
    }
}
