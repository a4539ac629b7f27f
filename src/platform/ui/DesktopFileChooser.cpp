#include "platform/ui/DesktopFileChooser.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformdialoghelper.h>
#include <QtGui/qpa/qplatformtheme.h>

#include <memory>

void DesktopFileChooser::prepare()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
        qputenv("QT_QPA_PLATFORMTHEME", QByteArrayLiteral("xdgdesktopportal"));
}

bool DesktopFileChooser::isAvailable()
{
    // As Qt Quick's FileDialog decides when it opens: the theme's own dialog when the theme
    // offers one and can make it now (the portal's once the portal has answered at start-up).
    QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme();
    if (!theme || QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs)
        || !theme->usePlatformNativeDialog(QPlatformTheme::FileDialog))
        return false;
    const std::unique_ptr<QPlatformDialogHelper> helper(theme->createPlatformDialogHelper(QPlatformTheme::FileDialog));
    return helper != nullptr;
}
