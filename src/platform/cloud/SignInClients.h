#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The Microsoft sign-in client as the app's redirect router sees it: it takes only a redirect of
// its own scheme. Tests install recording fakes through setShared.

class MicrosoftIdentityClient {
public:
    using LogCallback = std::function<void(int level, const QString& message, bool containsPII)>;

    virtual ~MicrosoftIdentityClient() = default;
    static MicrosoftIdentityClient& shared();
    static void setShared(MicrosoftIdentityClient* client);

    [[nodiscard]] static QString redirectScheme();
    virtual void setLoggerCallback(LogCallback callback) { logger_ = std::move(callback); }
    virtual bool handleResponse(const QUrl& url, const std::optional<QString>& sourceApplication);

protected:
    LogCallback logger_;
};
