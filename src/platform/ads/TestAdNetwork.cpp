#include "platform/ads/TestAdNetwork.h"

#include "platform/core/BuildSettings.h"
#include "platform/core/Scheduler.h"

#include <QQmlEngine>

namespace {
constexpr std::chrono::milliseconds defaultLatency { 400 };

std::optional<QList<TestAdNetwork::Outcome>> parseOutcomes(const QString& text)
{
    QList<TestAdNetwork::Outcome> outcomes;
    for (const QString& word : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString outcome = word.trimmed().toLower();
        if (outcome == QLatin1String("fill"))
            outcomes.append(TestAdNetwork::Outcome::Fill);
        else if (outcome == QLatin1String("fail"))
            outcomes.append(TestAdNetwork::Outcome::Fail);
        else if (outcome == QLatin1String("hang"))
            outcomes.append(TestAdNetwork::Outcome::Hang);
        else
            return std::nullopt;
    }
    if (outcomes.isEmpty())
        return std::nullopt;
    return outcomes;
}

QString configuredUnit(TestAdNetwork::Format format)
{
    switch (format) {
    case TestAdNetwork::Format::Banner:
        return BuildSettings::bannerAdUnitID();
    case TestAdNetwork::Format::Interstitial:
        return BuildSettings::interstitialAdUnitID();
    case TestAdNetwork::Format::AppOpen:
        return BuildSettings::appOpenAdUnitID();
    }
    return {};
}
} // namespace

TestAdNetwork::TestAdNetwork()
{
    reset();
}

TestAdNetwork& TestAdNetwork::shared()
{
    static TestAdNetwork* network = new TestAdNetwork;
    return *network;
}

TestAdNetwork* TestAdNetwork::create(QQmlEngine*, QJSEngine*)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void TestAdNetwork::reset()
{
    script_ = { Outcome::Fill };
    latency_ = defaultLatency;
    requestCounts_.clear();
    if (const auto outcomes = parseOutcomes(qEnvironmentVariable("TUNEVALE_TEST_ADS")))
        script_ = *outcomes;
    bool isNumber = false;
    const int latency = qEnvironmentVariableIntValue("TUNEVALE_TEST_AD_LATENCY_MS", &isNumber);
    if (isNumber && latency >= 0)
        latency_ = std::chrono::milliseconds(latency);
}

void TestAdNetwork::script(QList<Outcome> outcomes)
{
    if (!outcomes.isEmpty())
        script_ = std::move(outcomes);
}

bool TestAdNetwork::script(const QString& outcomes)
{
    const auto parsed = parseOutcomes(outcomes);
    if (!parsed)
        return false;
    script_ = *parsed;
    return true;
}

TestAdNetwork::Outcome TestAdNetwork::nextOutcome()
{
    return script_.size() > 1 ? script_.takeFirst() : script_.first();
}

int TestAdNetwork::requestCount(const QString& adUnitID) const
{
    return requestCounts_.value(adUnitID);
}

void TestAdNetwork::request(const QString& adUnitID, Format format, Completion completion)
{
    ++requestCounts_[adUnitID];
    std::optional<QString> error;
    if (adUnitID.isEmpty() || adUnitID != configuredUnit(format)) {
        error = QStringLiteral("Invalid ad unit ID: %1").arg(adUnitID);
    } else {
        switch (nextOutcome()) {
        case Outcome::Hang:
            return;
        case Outcome::Fail:
            error = QStringLiteral("No fill.");
            break;
        case Outcome::Fill:
            break;
        }
    }
    Scheduler::shared().schedule(latency_, [completion = std::move(completion), error] { completion(error); });
}
