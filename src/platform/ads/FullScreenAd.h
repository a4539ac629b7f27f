#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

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

private:
    QString adUnitID_;
    QString formatName_;
    bool wasPresented_ = false;
};
