#include "platform/ui/DesktopFileChooser.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformdialoghelper.h>
#include <QtGui/qpa/qplatformtheme.h>
#include <QtQuickDialogs2/private/qquickfiledialog_p.h>

#include <memory>

// GLib names a struct member after Qt's `signals` keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace {
constexpr const char* portalName = "org.freedesktop.portal.Desktop";

// Whether the session bus has a desktop portal running or can start one. Asked on a connection of
// its own, closed again, before Qt has a bus of its own.
bool portalOnSessionBus()
{
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!address) {
        g_clear_error(&error);
        return false;
    }
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(address,
        static_cast<GDBusConnectionFlags>(
            G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    g_free(address);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    bool found = false;
    for (const char* method : { "ListNames", "ListActivatableNames" }) {
        GVariant* reply
            = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                method, nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        if (!reply)
            continue;
        GVariant* names = g_variant_get_child_value(reply, 0);
        gsize count = 0;
        const gchar** list = g_variant_get_strv(names, &count);
        for (gsize i = 0; i < count && !found; ++i)
            found = g_strcmp0(list[i], portalName) == 0;
        g_free(list);
        g_variant_unref(names);
        g_variant_unref(reply);
        if (found)
            break;
    }
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return found;
}

// GTK's dialogs need the display the app's windows are on; on Qt's offscreen platform there is none.
bool onADisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool desktopPlatform = platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland");
    return desktopPlatform
        && (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}
} // namespace

void DesktopFileChooser::prepare()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
        return;
    // Qt's portal theme falls back to GTK's dialog only on desktops that name GNOME; elsewhere the
    // GTK theme gives its chooser directly. Qt takes its usual theme where the one named cannot
    // be loaded.
    if (portalOnSessionBus() || !onADisplay())
        qputenv("QT_QPA_PLATFORMTHEME", QByteArrayLiteral("xdgdesktopportal"));
    else
        qputenv("QT_QPA_PLATFORMTHEME", QByteArrayLiteral("gtk3"));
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

QList<QUrl> DesktopFileChooser::pickedFiles(QObject* dialog)
{
    auto* fileDialog = qobject_cast<QQuickFileDialog*>(dialog);
    if (!fileDialog)
        return {};
    if (auto* chooser = qobject_cast<QPlatformFileDialogHelper*>(fileDialog->handle()))
        return chooser->selectedFiles();
    return fileDialog->selectedFiles();
}
