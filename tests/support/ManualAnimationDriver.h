#pragma once

#include <QAbstractAnimation>
#include <QAnimationDriver>

// Animation time that moves only when told. While one exists it drives every animation of its
// thread, Qt's and QML's, so that a test or a screenshot sees the frame of a chosen moment.
class ManualAnimationDriver : public QAnimationDriver {
    Q_OBJECT
public:
    ManualAnimationDriver();
    ~ManualAnimationDriver() override;

    [[nodiscard]] qint64 elapsed() const override { return now_; }

    // Starts the animations asked for so far, then moves time on by `milliseconds` in frames of a
    // 60 Hz display, delivering what each frame sets off.
    Q_INVOKABLE void advanceBy(int milliseconds);

private:
    // While nothing but pauses runs, or nothing at all, the animation timer would go by the wall
    // clock; an animation that never ends keeps it on this driver.
    class Heartbeat : public QAbstractAnimation {
    public:
        [[nodiscard]] int duration() const override { return -1; }

    protected:
        void updateCurrentTime(int) override { }
    };

    qint64 now_ = 0;
    Heartbeat heartbeat_;
};
