// The desktop portal's file chooser, as a test's private session bus starts it on the first call to
// org.freedesktop.portal.Desktop: OpenFile takes a request and answers it only when the test,
// playing the user, picks files (org.tunevale.test.FileChooser.Pick on /org/tunevale/test). It
// refuses what the portal refuses: options of the wrong type and a handle token that cannot name
// the request's object.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace {
const QString invalidArgument = QStringLiteral("org.freedesktop.portal.Error.InvalidArgument");

// "filters", a(sa(us)): each filter's name and its (type, pattern) conditions, type 0 for a glob
// and 1 for a MIME type; none when the value is not of that form.
std::optional<QJsonArray> readFilters(const QVariant& value)
{
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != u"a(sa(us))")
        return std::nullopt;
    QJsonArray filters;
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name;
        argument.beginStructure();
        argument >> name;
        QJsonArray patterns;
        argument.beginArray();
        while (!argument.atEnd()) {
            uint type = 0;
            QString pattern;
            argument.beginStructure();
            argument >> type >> pattern;
            argument.endStructure();
            if (type > 1)
                return std::nullopt;
            patterns.append(pattern);
        }
        argument.endArray();
        argument.endStructure();
        filters.append(QJsonArray { name, patterns });
    }
    argument.endArray();
    return filters;
}

class FileChooser : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ version)
public:
    [[nodiscard]] uint version() const { return 3; }
    [[nodiscard]] QString lastRequest() const { return lastRequest_; }

    // Answers the open request with `paths` as the user's pick; false when none is open.
    bool pick(const QStringList& paths)
    {
        if (requestPath_.isEmpty())
            return false;
        QStringList uris;
        for (const QString& path : paths)
            uris << QUrl::fromLocalFile(path).toString();
        QDBusMessage response = QDBusMessage::createSignal(
            requestPath_, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        response << 0u << QVariantMap { { QStringLiteral("uris"), uris } };
        requestPath_.clear();
        return QDBusConnection::sessionBus().send(response);
    }

public slots:
    QDBusObjectPath OpenFile(const QString& parent_window, const QString& title, const QVariantMap& options)
    {
        static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9_]+$"));
        const QString handleToken = options.value(QStringLiteral("handle_token")).toString();
        if (options.contains(QStringLiteral("handle_token")) && !token.match(handleToken).hasMatch()) {
            sendErrorReply(invalidArgument, QStringLiteral("Invalid token"));
            return {};
        }
        QJsonObject request { { QStringLiteral("parent_window"), parent_window }, { QStringLiteral("title"), title } };
        for (const char* flag : { "multiple", "modal", "directory" }) {
            const QVariant value = options.value(QLatin1String(flag));
            if (value.isValid() && value.metaType() != QMetaType::fromType<bool>()) {
                sendErrorReply(invalidArgument, QStringLiteral("%1 is not a boolean").arg(QLatin1String(flag)));
                return {};
            }
            request.insert(QLatin1String(flag), value.toBool());
        }
        if (options.contains(QStringLiteral("filters"))) {
            const std::optional<QJsonArray> filters = readFilters(options.value(QStringLiteral("filters")));
            if (!filters) {
                sendErrorReply(invalidArgument, QStringLiteral("Filters are not a(sa(us))"));
                return {};
            }
            request.insert(QStringLiteral("filters"), *filters);
        }
        lastRequest_ = QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact));
        // The request's object, named after the caller and its token as the portal names it.
        const QString sender = message().service().mid(1).replace(u'.', u'_');
        requestPath_ = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                           .arg(sender, handleToken.isEmpty() ? QStringLiteral("t1") : handleToken);
        return QDBusObjectPath(requestPath_);
    }

private:
    QString lastRequest_;
    QString requestPath_;
};

// What the test sees and does: the last request as JSON, and the user's pick.
class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tunevale.test.FileChooser")
public:
    explicit Control(FileChooser& chooser)
        : chooser_(chooser)
    { }

public slots:
    QString LastRequest() const { return chooser_.lastRequest(); }
    bool Pick(const QStringList& paths) { return chooser_.pick(paths); }

private:
    FileChooser& chooser_;
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    FileChooser chooser;
    Control control(chooser);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &chooser,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
        || !bus.registerObject(QStringLiteral("/org/tunevale/test"), &control, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
        return 1;
    // Started by the test's bus, it ends with it: the bus tells no one that it is going away.
    QTimer busGone;
    QObject::connect(&busGone, &QTimer::timeout, [] {
        if (!QDBusConnection::sessionBus().isConnected())
            QCoreApplication::quit();
    });
    busGone.start(100);
    return QCoreApplication::exec();
}

#include "FakeFileChooserPortal.moc"
