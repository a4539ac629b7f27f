#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// Hands a sign-in redirect to the cloud client that started that sign-in (Microsoft, Google,
// Dropbox), each redirect once. Main thread only.
class SignInRedirects {
public:
    // True when a client took `url` now or earlier: a redirect delivered twice is consumed once.
    bool route(const QUrl& url, const std::optional<QString>& sourceApplication);
    // Every redirect URL a client has taken.
    [[nodiscard]] const QSet<QUrl>& handled() const { return handled_; }

private:
    QSet<QUrl> handled_;
};
