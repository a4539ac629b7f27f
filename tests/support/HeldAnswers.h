#pragma once

#include "platform/core/Scheduler.h"
#include "platform/net/HttpMessage.h"
#include "platform/net/RequestDeadline.h"

#include <QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>

// Routes whose answers the server holds back until this goes. Declare it after the server, so
// that the server's handlers have returned before it stops.
class HeldAnswers {
public:
    ~HeldAnswers()
    {
        std::unique_lock lock(mutex_);
        released_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return holding_ == 0; });
    }

    [[nodiscard]] std::function<HttpResponse(const HttpRequest&)> route(
        std::function<HttpResponse(const HttpRequest&)> answer)
    {
        // The answer is counted as held until it has been made, so that the server's handler
        // holding it is not freed under it.
        return [this, answer = std::move(answer)](const HttpRequest& request) {
            std::unique_lock lock(mutex_);
            ++arrived_;
            ++holding_;
            changed_.wait(lock, [this] { return released_; });
            lock.unlock();
            HttpResponse response = answer(request);
            lock.lock();
            --holding_;
            changed_.notify_all();
            return response;
        };
    }
    // Waits until one more request than at the last call is held.
    [[nodiscard]] bool waitForRequest()
    {
        ++awaited_;
        return QTest::qWaitFor([this] {
            std::lock_guard lock(mutex_);
            return arrived_ >= awaited_;
        });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    int awaited_ = 0;
    int holding_ = 0;
    bool released_ = false;
};

// Waits for one more held request, then runs virtual time to a second before the time limit of
// cloud requests and on to it: succeeds when `ended` turns true at the limit and not before.
[[nodiscard]] inline ::testing::AssertionResult endsAtTheTimeLimit(
    HeldAnswers& held, ManualScheduler& scheduler, const std::function<bool()>& ended)
{
    if (!held.waitForRequest())
        return ::testing::AssertionFailure() << "no request was held";
    scheduler.advance(requestTimeout - std::chrono::seconds(1));
    if (ended())
        return ::testing::AssertionFailure() << "ended before the time limit";
    scheduler.advance(std::chrono::seconds(1));
    if (!ended())
        return ::testing::AssertionFailure() << "still running at the time limit";
    return ::testing::AssertionSuccess();
}
