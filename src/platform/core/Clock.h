#pragma once

#include <QDateTime>

#include <chrono>

// The app's notion of now. Code asks Clock::shared(); tests install a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual QDateTime now() const = 0;

    static Clock& shared();
    // Installs `clock` as the shared one (nullptr restores the system clock). Not owned.
    static void setShared(Clock* clock);
};

class SystemClock final : public Clock {
public:
    [[nodiscard]] QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC))
        : now_(std::move(start))
    { }
    [[nodiscard]] QDateTime now() const override { return now_; }
    void set(QDateTime now) { now_ = std::move(now); }
    void advance(std::chrono::milliseconds by) { now_ = now_.addMSecs(by.count()); }

private:
    QDateTime now_;
};
