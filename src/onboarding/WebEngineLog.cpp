#include "onboarding/WebEngineLog.h"

#include <QByteArray>
#include <QLatin1String>
#include <QtGlobal>

namespace {
QtMessageHandler appHandler = nullptr;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!WebEngineLog::isWebEngineNote(context.category, message))
        appHandler(type, context, message);
}
} // namespace

namespace WebEngineLog {
bool isWebEngineNote(const char* category, const QString& message)
{
    const QLatin1String name(category ? category : "");
    if (name.startsWith(QLatin1String("qt.webengine")) || name == QLatin1String("js"))
        return true;
    // What the engine says under the default category, some of it with a line break of its own.
    const QString line = message.trimmed();
    return name == QLatin1String("default")
        && ((line.startsWith(u"QWebEngine") && line.contains(u"is neither a QObject"))
            || line == u"Sandboxing disabled by user." || line == u"No suitable graphics backend found");
}

void quieten()
{
    if (!qEnvironmentVariableIsEmpty("TUNEVALE_WEBENGINE_LOG"))
        return;
    appHandler = qInstallMessageHandler(handle);
    // Chromium writes its own lines (GPU errors, "crbug" notes) to standard error itself: only
    // fatal ones are kept.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + "--log-level=3");
}
} // namespace WebEngineLog
