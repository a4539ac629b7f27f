#pragma once

#include <QList>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The desktop's own file chooser for the app's file dialogs: the XDG desktop portal's, through
// Qt's xdgdesktopportal platform theme, which leaves everything else to the desktop's own theme;
// where the session has no portal, GTK's, through Qt's GTK platform theme. Where the desktop
// offers neither, the dialogs are Qt Quick's own.
class DesktopFileChooser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static DesktopFileChooser* create(QQmlEngine*, QJSEngine*) { return new DesktopFileChooser; }

    // Before the application object is made: picks the portal theme where the session bus has a
    // portal, else GTK's on a display, unless QT_QPA_PLATFORMTHEME already names a theme.
    static void prepare();
    // Whether a file dialog opened now is the desktop's own rather than Qt Quick's.
    [[nodiscard]] Q_INVOKABLE static bool isAvailable();
    // What was picked in `dialog`, a Qt Quick FileDialog just accepted, as its chooser answered:
    // the dialog itself keeps only names that exist, and otherwise what was selected before, so
    // a typed name that is not there would come back as nothing, or as another file.
    [[nodiscard]] Q_INVOKABLE static QList<QUrl> pickedFiles(QObject* dialog);

private:
    DesktopFileChooser() = default;
};
