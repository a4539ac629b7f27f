#pragma once

#include "app/AppDelegate.h"

#include <QObject>
#include <QSize>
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
    // The window opens at a phone's size where the screen is tall enough; below the minimum size
    // the screens would have to cut their texts.
    static constexpr QSize phoneWindowSize { 390, 844 };
    static constexpr QSize minimumWindowSize { 360, 440 };

    TunevaleApp();
    ~TunevaleApp() override;

    // Launches and shows the scene; `openedUrls` are routed like URLs opened into the scene, and so
    // are those later launches hand over through `urlChannel`, which also bring the window to the front.
    bool start(const QList<QUrl>& openedUrls, std::unique_ptr<OpenUrlChannel> urlChannel);
    // The same, heard by no later launch.
    bool start(const QList<QUrl>& openedUrls);

    AppDelegate appDelegate;

private:
    // What the first screen does without waits for its first frame: the background work its
    // screens asked for (the library scan), the window's icon, the media controls on the session
    // bus, and the watch for sleep (on the system bus) and for outputs that go away (through the
    // sound server). Reaching a bus can take a while; a session bus may even be started for us.
    void completeLaunch();

    std::unique_ptr<ApplicationStateMonitor> stateMonitor_;
    std::unique_ptr<MprisService> mpris_;
    std::unique_ptr<AudioOutputDevices> outputDevices_;
    std::unique_ptr<AudioInterruptionMonitor> interruptions_;
    std::unique_ptr<OpenUrlChannel> urlChannel_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
};
