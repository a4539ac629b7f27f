#include "app/TunevaleApp.h"

#include "app/AppIcon.h"
#include "platform/ads/TrackingManager.h"
#include "platform/audio/AudioInterruptionMonitor.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/SystemAudioOutputDevices.h"
#include "platform/core/ApplicationStateMonitor.h"
#include "platform/core/BackgroundTasks.h"
#include "platform/core/FreedMemory.h"
#include "platform/core/UserDefaults.h"
#include "platform/mediacontrols/MprisService.h"
#include "platform/net/OpenUrlChannel.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/FrameStamps.h"
#include "platform/ui/PresentationStack.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowPlacement.h"
#include "store/SongMetadataCache.h"
#include "ui/ControlKeys.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

TunevaleApp::TunevaleApp() = default;

TunevaleApp::~TunevaleApp() = default;

bool TunevaleApp::start(const QList<QUrl>& openedUrls)
{
    return start(openedUrls, nullptr);
}

bool TunevaleApp::start(const QList<QUrl>& openedUrls, std::unique_ptr<OpenUrlChannel> urlChannel)
{
    // The song records of the last launch: the library's first scan reads only the files that
    // changed since.
    SongMetadataCache::shared().keepRecordsIn(SongMetadataCache::recordsFilePath());
    stateMonitor_ = std::make_unique<ApplicationStateMonitor>();
    // The tracking prompt is a system alert: the app is inactive while it shows.
    connect(&TrackingManager::shared(), &TrackingManager::promptVisibleChanged, stateMonitor_.get(),
        [monitor = stateMonitor_.get()] { monitor->setSystemAlertShown(TrackingManager::shared().promptVisible()); });
    appDelegate.applicationDidFinishLaunching();

    urlChannel_ = std::move(urlChannel);
    if (urlChannel_) {
        connect(urlChannel_.get(), &OpenUrlChannel::urlOpened, this,
            [this](const QUrl& url) { appDelegate.routeRedirectURL(url, std::nullopt); });
        connect(urlChannel_.get(), &OpenUrlChannel::frontRequested, this, [this] {
            if (QWindow* window = appDelegate.getWindow())
                bringToFront(*window);
        });
    }

    holdBackgroundWork();
    // The app's faces join the font database before any window draws text.
    Fonts::shared();
    engine_ = std::make_unique<QQmlApplicationEngine>();
    engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine_->load(QUrl(QStringLiteral("qrc:/qt/qml/Tunevale/App/Main.qml")));
    const auto roots = engine_->rootObjects();
    if (roots.isEmpty())
        return false;
    if (auto* window = qobject_cast<QQuickWindow*>(roots.first())) {
        FrameStamps::watch(window);
        appDelegate.setWindow(window);
        PresentationStack::shared().addWindow(window, window->contentItem());
        PresentationStack::shared().setWindowKey(window, true);
        WindowPlacement::restore(
            *window, UserDefaults::standard(), QStringLiteral("windowGeometry"), minimumWindowSize, phoneWindowSize);
        new ControlKeys(*window);
        window->show();
        stateMonitor_->watchWindow(window);
        connect(window, &QQuickWindow::frameSwapped, this, &TunevaleApp::completeLaunch,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    for (const QUrl& url : openedUrls)
        appDelegate.routeRedirectURL(url, std::nullopt);
    return true;
}

void TunevaleApp::completeLaunch()
{
    releaseBackgroundWork();
    // Every size of the icon is decoded and handed to the window system.
    QGuiApplication::setWindowIcon(appIcon());
    // The remote commands and Now Playing reach the desktop's media controls when a session bus
    // exists; without one the app plays all the same.
    mpris_ = std::make_unique<MprisService>(RemoteCommandCenter::shared(), NowPlayingInfoCenter::defaultCenter());
    mpris_->publish(QDBusConnection::sessionBus());
    // The system going to sleep and the output device that plays going away interrupt playback
    // like the audio session's interruptions; without a system bus only the devices are watched.
    outputDevices_ = std::make_unique<SystemAudioOutputDevices>();
    PlaybackEngine& engine = appDelegate.playbackEngine();
    engine.setOutputDevices(outputDevices_.get());
    interruptions_ = std::make_unique<AudioInterruptionMonitor>(
        QDBusConnection::systemBus(), *outputDevices_,
        [&engine] { return engine.avPlayer() ? engine.avPlayer()->outputDevice() : QByteArray(); },
        AudioSession::shared());
    // What building the first screen allocated and let go of (compiling its QML, decoding and
    // converting images) would otherwise stay with the process.
    returnFreedMemory();
}
