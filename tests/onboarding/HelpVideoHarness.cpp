/*
 * Sets up what the help sheet's QML tests change. A loopback HTTP server answers /help and /other
 * with small no-store pages and counts each request under a mutex. The harness's FixedReachability
 * is installed as the shared one, and the help video address is pointed at /help. The destructor
 * stops the server, removes the shared reachability and unsets the variable.
 */
#include "HelpVideoHarness.h"

HelpVideoHarness::HelpVideoHarness()
{
    Reachability::setShared(&reachability_);
    for (const QByteArray& path : { QByteArrayLiteral("/help"), QByteArrayLiteral("/other") }) {
        // Handlers run on the server's request threads, hence the lock. path.mid(1) drops the
        // slash, so "/help" is counted under "help".
        server_.addHandler(path, [this, path](const HttpRequest&) {
            {
                const QMutexLocker lock(&mutex_);
                ++requests_[QString::fromLatin1(path.mid(1))];
            }
            HttpResponse response = HttpResponse::html("<!doctype html><title>" + path + "</title><p>" + path);
            response.headers.append(HttpHeader { "Cache-Control", "no-store" });
            return response;
        });
    }
    // Port 0 lets the system pick a free port; pageAddress reads it back with server_.port().
    if (!server_.start(QHostAddress::LocalHost, 0))
        qWarning("The help video pages could not be served");
    setHelpVideoURL(pageAddress(QStringLiteral("help")));
}

HelpVideoHarness::~HelpVideoHarness()
{
    server_.stop();
    Reachability::setShared(nullptr);
    qunsetenv("TUNEVALE_HELP_VIDEO_URL");
}

void HelpVideoHarness::setReachable(bool reachable)
{
    reachability_.set(reachable);
}

QString HelpVideoHarness::pageAddress(const QString& name) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(server_.port()).arg(name);
}

void HelpVideoHarness::setHelpVideoURL(const QString& address)
{
    qputenv("TUNEVALE_HELP_VIDEO_URL", address.toUtf8());
}

int HelpVideoHarness::requests(const QString& name) const
{
    const QMutexLocker lock(&mutex_);
    return requests_.value(name);
}

void HelpVideoHarness::resetRequests()
{
    const QMutexLocker lock(&mutex_);
    requests_.clear();
}
