#pragma once

#include "ads/InterstitialAdLoader.h"
#include "import/CloudRoute.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The Import tab's hub: owns its interstitial loader, loads it each time the hub comes into view,
// and runs the actions of its cards, which push their routes on the tab's stack through `push`.
class CloudHubViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit CloudHubViewModel(QObject* parent = nullptr);
    // Pauses and resumes playback around its ads through `playback`.
    explicit CloudHubViewModel(FullScreenAdPlayback playback, QObject* parent = nullptr);

    Q_INVOKABLE void appear();
    // The "WiFi Transfer" card: asks for an interstitial, then pushes the transfer screen at once;
    // a loader without an ad yet presents one over that screen when it arrives.
    Q_INVOKABLE void openTransfer();

signals:
    void push(const CloudRoute& route);

private:
    InterstitialAdLoader ads_;
};
