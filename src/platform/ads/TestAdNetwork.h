#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

// The network behind the ads SDK stand-in: it serves a clearly labelled "Test Ad" placeholder for
// the app's configured ad units after a short latency. A script per ad format decides what its
// next requests get: tests set it directly, a person trying the app through TUNEVALE_TEST_ADS
// ("fail,fail,fill" for every format, "app-open: fail, fill; banner: hang" per format) and
// TUNEVALE_TEST_AD_LATENCY_MS.
class TestAdNetwork : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum class Format { Banner, Interstitial, AppOpen };
    enum class Outcome { Fill, Fail, Hang };
    using Completion = std::function<void(std::optional<QString> error)>;

    static TestAdNetwork& shared();
    static TestAdNetwork* create(QQmlEngine*, QJSEngine*);

    // The outcomes of the next requests of every format, or of one, in order; the last stands for
    // every request after them.
    void script(QList<Outcome> outcomes);
    void script(Format format, QList<Outcome> outcomes);
    // The same from words ("fill", "fail", "hang") separated by commas, for every format or, in
    // groups separated by semicolons, each led by "banner:", "interstitial:" or "app-open:", for
    // one. False, changing nothing, when a word or format is unknown or a group has no words.
    Q_INVOKABLE bool script(const QString& outcomes);
    void setLatency(std::chrono::milliseconds latency) { latency_ = latency; }
    [[nodiscard]] std::chrono::milliseconds latency() const { return latency_; }

    // Answers one request on the main thread once the latency has passed (a hanging request never
    // answers). Only the app's configured unit of `format` is served; any other unit fails.
    void request(const QString& adUnitID, Format format, Completion completion);
    [[nodiscard]] Q_INVOKABLE int requestCount(const QString& adUnitID) const;

    // Back to filling every request after the default latency, with no requests counted.
    void reset();

private:
    TestAdNetwork();
    [[nodiscard]] Outcome nextOutcome(Format format);

    QHash<Format, QList<Outcome>> scripts_;
    std::chrono::milliseconds latency_;
    QHash<QString, int> requestCounts_;
};
