#include "app/TunevaleApp.h"
#include "onboarding/WebViewProcess.h"
#include "platform/core/Console.h"
#include "platform/core/TerminationSignals.h"
#include "platform/net/OpenUrlChannel.h"
#include "platform/ui/DesktopFileChooser.h"

#include <QGuiApplication>
#include <QQuickStyle>

namespace {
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

    const QList<QUrl> urls = openedUrls(QGuiApplication::arguments());
    if (!urls.isEmpty()) {
        bool handedOff = true;
        for (const QUrl& url : urls)
            handedOff = OpenUrlChannel::handOff(url) && handedOff;
        if (handedOff)
            return 0;
    }
    if (offscreen)
        Console::print(QStringLiteral("No display found: running offscreen."));

    quitOnTerminationSignals();
    TunevaleApp app;
    if (!app.start(urls))
        return 1;
    return QGuiApplication::exec();
}
