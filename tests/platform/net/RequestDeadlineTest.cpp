/*
 * Tests the manager that gives up on a request that brings no bytes for a minute. Time is measured
 * on a ManualScheduler, so it only moves when the test advances it. A local HttpServer serves
 * /held, whose answers HeldAnswers holds back, and /paced, which streams 1 KiB pieces from
 * PacedBody as the test allows them.
 */
#include "platform/net/RequestDeadline.h"
#include "platform/core/Scheduler.h"
#include "platform/net/HttpServer.h"
#include "support/HeldAnswers.h"

#include <QNetworkReply>
#include <QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

using namespace std::chrono_literals;

namespace {
// A body of 1 KiB pieces, each sent once the test allows it, until the test ends it.
class PacedBody {
public:
    // Sets a total, not an increment: allow(3) after two pieces are sent lets one more out.
    void allow(int pieces)
    {
        std::lock_guard lock(mutex_);
        allowed_ = pieces;
        changed_.notify_all();
    }
    void end()
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }
    // Blocks the calling thread until a piece is allowed or the body ends. The empty array
    // returned once ended ends the answer, as the 4 KiB total in the paced test shows.
    std::optional<QByteArray> next()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return sent_ < allowed_ || ended_; });
        if (sent_ < allowed_) {
            ++sent_;
            return QByteArray(1024, 'p');
        }
        return QByteArray();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int allowed_ = 0;
    int sent_ = 0;
    bool ended_ = false;
};

// Requests through the manager with the time limit to a server on 127.0.0.1 whose answers the
// test paces, in virtual time.
class RequestDeadlineTest : public ::testing::Test {
protected:
    // The virtual scheduler is installed before any request so the time limit runs on it. Port 0
    // lets the server pick a free port.
    void SetUp() override
    {
        Scheduler::setShared(&scheduler);
        server.addHandler("/held", held.route([](const HttpRequest&) { return HttpResponse::text(200, "late"); }));
        server.addHandler("/paced", [this](const HttpRequest&) {
            HttpResponse response;
            response.stream = HttpStreamBody { [this] { return body.next(); }, std::nullopt };
            return response;
        });
        ASSERT_TRUE(server.start(QHostAddress::LocalHost, 0));
    }
    void TearDown() override
    {
        // Ending the body releases any thread still waiting in next().
        body.end();
        Scheduler::setShared(nullptr);
    }

    std::unique_ptr<QNetworkReply> get(quint16 port, const QString& path)
    {
        return std::unique_ptr<QNetworkReply>(
            network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)))));
    }

    // Declared first, so it is destroyed after the manager and the server that may still use it.
    ManualScheduler scheduler;
    DeadlineNetworkAccessManager network;
    PacedBody body;
    HttpServer server;
    HeldAnswers held;
};
} // namespace

TEST_F(RequestDeadlineTest, ARequestAMinuteWithoutAByteIsGivenUpAsTimedOut)
{
    const auto reply = get(server.port(), "/held");
    ASSERT_TRUE(endsAtTheTimeLimit(held, scheduler, [&] { return reply->isFinished(); }));
    EXPECT_TRUE(timedOut(*reply));
    EXPECT_EQ(transportFailureText(*reply), "The request timed out.");

    // Any other failure keeps its own text.
    const auto refused = get(1, "/");
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused->isFinished(); }));
    EXPECT_FALSE(timedOut(*refused));
    EXPECT_EQ(transportFailureText(*refused), refused->errorString());
}

TEST_F(RequestDeadlineTest, AnAnswerThatKeepsBringingBytesRunsPastAMinute)
{
    const auto reply = get(server.port(), "/paced");
    // Each piece arrives before 50 virtual seconds pass, so four pieces span 200 s without the
    // limit firing. The one-minute limit counts from the last byte, not from the start.
    for (int pieces = 1; pieces <= 4; ++pieces) {
        body.allow(pieces);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reply->bytesAvailable() >= pieces * 1024; }));
        scheduler.advance(50s);
        ASSERT_FALSE(reply->isFinished()) << "after piece " << pieces;
    }
    body.end();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->readAll().size(), 4 * 1024);
    EXPECT_FALSE(timedOut(*reply));
    // A finished request leaves no time limit running.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}
