#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <map>

class ManualClock;
class QTimer;

// Delayed and repeating work on the main thread. Code asks Scheduler::shared(); tests install a
// ManualScheduler and advance virtual time instead of sleeping.
class Scheduler {
public:
    using TaskId = quint64;
    using Task = std::function<void()>;

    virtual ~Scheduler() = default;
    virtual TaskId schedule(std::chrono::milliseconds delay, Task task) = 0;
    virtual TaskId scheduleRepeating(std::chrono::milliseconds interval, Task task) = 0;
    // Cancelling an unknown, finished or already cancelled task does nothing.
    virtual void cancel(TaskId id) = 0;
    [[nodiscard]] virtual bool isScheduled(TaskId id) const = 0;

    static Scheduler& shared();
    // Installs `scheduler` as the shared one (nullptr restores the timer-based one). Not owned.
    static void setShared(Scheduler* scheduler);
};

class TimerScheduler final : public Scheduler {
public:
    ~TimerScheduler() override;
    TaskId schedule(std::chrono::milliseconds delay, Task task) override;
    TaskId scheduleRepeating(std::chrono::milliseconds interval, Task task) override;
    void cancel(TaskId id) override;
    [[nodiscard]] bool isScheduled(TaskId id) const override;

private:
    TaskId start(std::chrono::milliseconds interval, bool repeating, Task task);

    std::map<TaskId, QPointer<QTimer>> timers_;
    TaskId nextId_ = 1;
};

// Virtual time: tasks run only inside advance(), in due order, and move the clock it drives.
class ManualScheduler final : public Scheduler {
public:
    explicit ManualScheduler(ManualClock* clock = nullptr)
        : clock_(clock)
    { }

    TaskId schedule(std::chrono::milliseconds delay, Task task) override;
    TaskId scheduleRepeating(std::chrono::milliseconds interval, Task task) override;
    void cancel(TaskId id) override;
    [[nodiscard]] bool isScheduled(TaskId id) const override;

    void advance(std::chrono::milliseconds by);
    [[nodiscard]] std::chrono::milliseconds elapsed() const { return now_; }
    [[nodiscard]] std::size_t pendingCount() const { return tasks_.size(); }

private:
    struct Entry {
        std::chrono::milliseconds due;
        std::chrono::milliseconds interval;
        bool repeating;
        Task task;
    };

    ManualClock* clock_;
    std::map<TaskId, Entry> tasks_;
    std::chrono::milliseconds now_ { 0 };
    TaskId nextId_ = 1;
};
