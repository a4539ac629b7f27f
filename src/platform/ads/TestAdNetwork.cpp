/*
 * Simulates an ad server. Each request for a format gets that format's next scripted outcome after
 * a fixed latency, and only the format's configured ad unit is accepted. Scripts come from code or
 * from TUNEVALE_TEST_ADS, such as "fill,fail" for every format or "banner:fail;interstitial:hang"
 * per format. TUNEVALE_TEST_AD_LATENCY_MS overrides the delay. A script's last outcome repeats
 * forever, and requests are counted per ad unit.
 */
#include "platform/ads/TestAdNetwork.h"

#include "platform/core/BuildSettings.h"
#include "platform/core/Scheduler.h"

#include <QQmlEngine>

namespace {
constexpr std::chrono::milliseconds defaultLatency { 400 };

constexpr TestAdNetwork::Format allFormats[]
    = { TestAdNetwork::Format::Banner, TestAdNetwork::Format::Interstitial, TestAdNetwork::Format::AppOpen };

std::optional<QList<TestAdNetwork::Outcome>> parseOutcomes(const QString& text)
{
    QList<TestAdNetwork::Outcome> outcomes;
    // Commas separate the outcomes and empty pieces are skipped; any unknown word rejects the
    // whole text. For example, " Fill , hang" gives Fill then Hang.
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
    // A blank or comma-only text yields no list, so it can never clear a script.
    if (outcomes.isEmpty())
        return std::nullopt;
    return outcomes;
}

std::optional<TestAdNetwork::Format> parseFormat(const QString& text)
{
    const QString name = text.trimmed().toLower();
    if (name == QLatin1String("banner"))
        return TestAdNetwork::Format::Banner;
    if (name == QLatin1String("interstitial"))
        return TestAdNetwork::Format::Interstitial;
    if (name == QLatin1String("app-open"))
        return TestAdNetwork::Format::AppOpen;
    return std::nullopt;
}

// Each format's outcomes, as the groups of `text` give them in order.
std::optional<QHash<TestAdNetwork::Format, QList<TestAdNetwork::Outcome>>> parseScripts(const QString& text)
{
    QHash<TestAdNetwork::Format, QList<TestAdNetwork::Outcome>> scripts;
    for (const QString& group : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const auto colon = group.indexOf(QLatin1Char(':'));
        // A group without a colon is one outcome list for every format: "fail" scripts all three
        // formats.
        const auto outcomes = parseOutcomes(colon >= 0 ? group.mid(colon + 1) : group);
        if (!outcomes)
            return std::nullopt;
        if (colon < 0) {
            for (const auto format : allFormats)
                scripts[format] = *outcomes;
            continue;
        }
        const auto format = parseFormat(group.left(colon));
        if (!format)
            return std::nullopt;
        // Later groups override earlier ones; with "banner:fill;fail", the banner ends up failing
        // too.
        scripts[*format] = *outcomes;
    }
    // Text made only of semicolons gives no scripts and is refused.
    if (scripts.isEmpty())
        return std::nullopt;
    return scripts;
}

QString configuredUnit(TestAdNetwork::Format format)
{
    // This is the ad unit each format accepts; a request with any other ID fails.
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
    // Defaults are set first, so an unset or unparsable TUNEVALE_TEST_ADS leaves every format
    // filling after 400 ms.
    script({ Outcome::Fill });
    latency_ = defaultLatency;
    requestCounts_.clear();
    script(qEnvironmentVariable("TUNEVALE_TEST_ADS"));
    bool isNumber = false;
    const int latency = qEnvironmentVariableIntValue("TUNEVALE_TEST_AD_LATENCY_MS", &isNumber);
    // A non-numeric or negative value keeps the default latency.
    if (isNumber && latency >= 0)
        latency_ = std::chrono::milliseconds(latency);
}

void TestAdNetwork::script(QList<Outcome> outcomes)
{
    for (const Format format : allFormats)
        script(format, outcomes);
}

void TestAdNetwork::script(Format format, QList<Outcome> outcomes)
{
    // An empty list is ignored, so each format keeps at least one outcome for nextOutcome to read.
    if (!outcomes.isEmpty())
        scripts_[format] = std::move(outcomes);
}

bool TestAdNetwork::script(const QString& outcomes)
{
    const auto parsed = parseScripts(outcomes);
    if (!parsed)
        return false;
    for (auto it = parsed->begin(); it != parsed->end(); ++it)
        script(it.key(), it.value());
    return true;
}

TestAdNetwork::Outcome TestAdNetwork::nextOutcome(Format format)
{
    QList<Outcome>& outcomes = scripts_[format];
    // The last outcome is never removed: with the script Fail, Fill, the first request fails and
    // every later one fills.
    return outcomes.size() > 1 ? outcomes.takeFirst() : outcomes.first();
}

int TestAdNetwork::requestCount(const QString& adUnitID) const
{
    return requestCounts_.value(adUnitID);
}

void TestAdNetwork::request(const QString& adUnitID, Format format, Completion completion)
{
    // The count is taken before validation, so rejected and hanging requests are counted too.
    ++requestCounts_[adUnitID];
    std::optional<QString> error;
    // A wrong ad unit fails without using up a scripted outcome.
    if (adUnitID.isEmpty() || adUnitID != configuredUnit(format)) {
        error = QStringLiteral("Invalid ad unit ID: %1").arg(adUnitID);
    } else {
        switch (nextOutcome(format)) {
        // A hang drops the completion, which is never called.
        case Outcome::Hang:
            return;
        case Outcome::Fail:
            error = QStringLiteral("No fill");
            break;
        case Outcome::Fill:
            break;
        }
    }
    // Fills and failures alike arrive after the same latency, through the scheduler, and never
    // from inside request itself.
    Scheduler::shared().schedule(latency_, [completion = std::move(completion), error] { completion(error); });
}
