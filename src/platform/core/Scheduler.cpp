/*
 * Runs delayed and repeating tasks either on one QTimer per task (TimerScheduler, the shared
 * default) or on virtual time that moves only inside advance() (ManualScheduler). Both number
 * tasks upward from 1 and keep them in a map by id, so cancel() and isScheduled() are map lookups.
 * A one-shot task leaves the map before it runs, so it can reschedule itself.
 */
#include "platform/core/Scheduler.h"

#include "platform/core/Clock.h"
#include "platform/core/ReplaceableShared.h"

#include <QTimer>

Scheduler& Scheduler::shared()
{
    return ReplaceableShared<Scheduler, TimerScheduler>::get();
}

void Scheduler::setShared(Scheduler* scheduler)
{
    ReplaceableShared<Scheduler, TimerScheduler>::replace(scheduler);
}

TimerScheduler::~TimerScheduler()
{
    // Timers already freed through deleteLater read as null here, and deleting null does nothing.
    for (auto& [id, timer] : timers_)
        delete timer.data();
}

Scheduler::TaskId TimerScheduler::schedule(std::chrono::milliseconds delay, Task task)
{
    return start(delay, false, std::move(task));
}

Scheduler::TaskId TimerScheduler::scheduleRepeating(std::chrono::milliseconds interval, Task task)
{
    return start(interval, true, std::move(task));
}

Scheduler::TaskId TimerScheduler::start(std::chrono::milliseconds interval, bool repeating, Task task)
{
    const TaskId id = nextId_++;
    auto* timer = new QTimer;
    timer->setSingleShot(!repeating);
    timer->setInterval(interval);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, repeating, task = std::move(task)] {
        // Removing the one-shot entry first makes isScheduled(id) false inside the task, and a
        // cancel(id) from the task does nothing.
        if (!repeating)
            cancel(id);
        task();
    });
    timers_[id] = timer;
    timer->start();
    return id;
}

void TimerScheduler::cancel(TaskId id)
{
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    // The timer may be running its own task right now; let the event loop free it.
    if (it->second) {
        it->second->stop();
        it->second->deleteLater();
    }
    timers_.erase(it);
}

bool TimerScheduler::isScheduled(TaskId id) const
{
    return timers_.contains(id);
}

Scheduler::TaskId ManualScheduler::schedule(std::chrono::milliseconds delay, Task task)
{
    const TaskId id = nextId_++;
    tasks_[id] = { now_ + delay, delay, false, std::move(task) };
    return id;
}

Scheduler::TaskId ManualScheduler::scheduleRepeating(std::chrono::milliseconds interval, Task task)
{
    const TaskId id = nextId_++;
    tasks_[id] = { now_ + interval, interval, true, std::move(task) };
    return id;
}

void ManualScheduler::cancel(TaskId id)
{
    tasks_.erase(id);
}

bool ManualScheduler::isScheduled(TaskId id) const
{
    return tasks_.contains(id);
}

void ManualScheduler::advance(std::chrono::milliseconds by)
{
    const auto end = now_ + by;
    for (;;) {
        auto next = tasks_.end();
        for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
            // The strict < keeps the earlier-found entry on equal due times, and the map is
            // ordered by id, so ties run in scheduling order.
            if (it->second.due <= end && (next == tasks_.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == tasks_.end())
            break;
        // The clock moves before the task runs, so the task reads its own due time. For example,
        // repeating every 20 and one-shot at 30, advance(50) runs them at 20, 30 and 40, then ends
        // at 50.
        const auto step = next->second.due - now_;
        now_ = next->second.due;
        if (clock_)
            clock_->advance(step);
        // The task is copied out because erasing the entry destroys it, and the task may change
        // tasks_.
        Task task = next->second.task;
        // A zero interval is bumped to 1 ms, or the loop would rerun the task at the same time for
        // ever.
        if (next->second.repeating)
            next->second.due += std::max(next->second.interval, std::chrono::milliseconds(1));
        else
            tasks_.erase(next);
        task();
    }
    if (clock_)
        clock_->advance(end - now_);
    now_ = end;
}
