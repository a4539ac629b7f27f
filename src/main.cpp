#include "app/LaunchClaim.h"
#include "app/TunevaleApp.h"
#include "onboarding/WebViewProcess.h"
#include "platform/core/Console.h"
#include "platform/core/FreedMemory.h"
#include "platform/core/InstanceLock.h"
#include "platform/core/TerminationSignals.h"
#include "platform/net/OpenUrlChannel.h"
#include "platform/ui/DesktopFileChooser.h"

#include <QGuiApplication>
#include <QQuickStyle>

namespace {
// How long a launch waits for the running app to take what it hands over: that app may be busy
// starting (it listens before it builds its first screen).
constexpr std::chrono::seconds handOffPatience { 20 };

bool hasDisplay()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Arguments that are URLs with a scheme (sign-in redirects handed to us by the desktop).
QList<QUrl> openedUrls(const QStringList& arguments)
{
    QList<QUrl> urls;
    for (const QString& argument : arguments.mid(1)) {
        const QUrl url(argument, QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1)
            urls.append(url);
    }
    return urls;
}
} // namespace

int main(int argc, char* argv[])
{
    fixHeapThresholds();
    const bool offscreen = !hasDisplay();
    if (offscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareWebViews();
    DesktopFileChooser::prepare();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tunevale"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tunevale"));
    // The desktop entry's name, so the desktop matches the window with its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tunevale"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // One app per home: a later launch hands what it was given to the app running there and ends,
    // before it touches the database or the store.
    const QList<QUrl> urls = openedUrls(QGuiApplication::arguments());
    InstanceLock lock;
    auto urlChannel = std::make_unique<OpenUrlChannel>();
    switch (claimHome(lock, *urlChannel, urls, handOffPatience)) {
    case LaunchRole::HandedOff:
        return 0;
    case LaunchRole::NoAnswer:
        Console::print(QStringLiteral("Another Tunevale is running on this home but does not answer."));
        return 1;
    case LaunchRole::RunApp:
        break;
    }
    if (offscreen)
        Console::print(QStringLiteral("No display found: running offscreen."));

    quitOnTerminationSignals();
    TunevaleApp app;
    if (!app.start(urls, std::move(urlChannel)))
        return 1;
    return QGuiApplication::exec();
}
