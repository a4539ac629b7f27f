#pragma once

#include "app/AppDelegate.h"

#include <QObject>
#include <QUrl>

#include <memory>

class QQmlApplicationEngine;
class OpenUrlChannel;
class ApplicationStateMonitor;
class MprisService;
class AudioOutputDevices;
class AudioInterruptionMonitor;

// The app: makes the delegate, runs its launch, shows the scene and routes opened URLs to it.
class TunevaleApp : public QObject {
    Q_OBJECT
public:
    TunevaleApp();
    ~TunevaleApp() override;

    // Launches and shows the scene; `openedUrls` are routed like URLs opened into the scene.
    bool start(const QList<QUrl>& openedUrls);

    AppDelegate appDelegate;

private:
    std::unique_ptr<ApplicationStateMonitor> stateMonitor_;
    std::unique_ptr<MprisService> mpris_;
    std::unique_ptr<AudioOutputDevices> outputDevices_;
    std::unique_ptr<AudioInterruptionMonitor> interruptions_;
    std::unique_ptr<OpenUrlChannel> urlChannel_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
};
