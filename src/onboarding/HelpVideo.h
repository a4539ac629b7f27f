#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

// What the help-video screen needs: the page of the helpVideoURL setting, and whether the network
// can be reached when the screen opens. The setting names the help page shipped with the app
// unless the build names a public page instead.
class HelpVideo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Empty when the setting does not form a page's address; the screen then shows its no-network
    // message rather than a broken view.
    Q_PROPERTY(QUrl url READ url CONSTANT)
public:
    static HelpVideo* create(QQmlEngine*, QJSEngine*) { return new HelpVideo; }

    // An http or https URL with a host, or a page among the app's resources (qrc:); none for
    // anything else.
    [[nodiscard]] static std::optional<QUrl> pageURL(const QString& address);
    [[nodiscard]] static QUrl url();
    [[nodiscard]] Q_INVOKABLE static bool isNetworkReachable();
    // Whether the screen shows the page: a page of the app's own needs no network, a public one
    // only when the network could be reached.
    [[nodiscard]] Q_INVOKABLE static bool showsPage(bool networkAvailable);

private:
    HelpVideo() = default;
};
