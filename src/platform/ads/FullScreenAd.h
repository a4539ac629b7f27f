#pragma once

#include "platform/ads/TestAdNetwork.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// An ad that covers the app while it is presented (interstitial, app-open), served by the test ad
// network. Each can be presented once. Its signals are the full-screen content callbacks, on the
// main thread: will present, did dismiss (the user closed it), did fail to present.
class FullScreenAd : public QObject, public std::enable_shared_from_this<FullScreenAd> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Full-screen ads come from the ad network.")
    Q_PROPERTY(QString adUnitID READ adUnitID CONSTANT)
    Q_PROPERTY(QString formatName READ formatName CONSTANT)
public:
    [[nodiscard]] QString adUnitID() const { return adUnitID_; }
    [[nodiscard]] QString formatName() const { return formatName_; }

    // Covers the app over `rootViewController` and signals will-present at once; signals
    // did-fail-to-present a moment later instead when the ad was already presented, another
    // full-screen ad is on screen or there is no view controller to present from.
    void present(QObject* rootViewController);

signals:
    void willPresentFullScreenContent();
    void didDismissFullScreenContent();
    void didFailToPresentFullScreenContent(const QString& error);

protected:
    FullScreenAd(QString adUnitID, QString formatName);

    // Asks the test ad network for one ad of `format`; completes on the main thread with a new
    // `Ad`, or with an error and no ad.
    template <typename Ad>
    static void load(const QString& adUnitID, TestAdNetwork::Format format,
        std::function<void(std::shared_ptr<Ad> ad, std::optional<QString> error)> completion)
    {
        TestAdNetwork::shared().request(
            adUnitID, format, [adUnitID, completion = std::move(completion)](std::optional<QString> error) {
                if (error)
                    completion(nullptr, error);
                else
                    completion(std::shared_ptr<Ad>(new Ad(adUnitID)), std::nullopt);
            });
    }

private:
    QString adUnitID_;
    QString formatName_;
    bool wasPresented_ = false;
};
