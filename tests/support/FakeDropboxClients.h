#pragma once

#include "platform/cloud/DropboxClientsManager.h"

#include <QString>

#include <functional>

// A Dropbox account that is signed in while `authorized` says so. What the app asks of it (whether
// it is authorized, a sign-in, an unlink) is told to `record`; a sign-in waits in `pending` for the
// test to end it.
class FakeDropboxClients : public DropboxClientsManager {
public:
    explicit FakeDropboxClients(std::function<void(const QString&)> record = [](const QString&) {})
        : record_(std::move(record))
    { }

    [[nodiscard]] bool isAuthorized() const override
    {
        record_(QStringLiteral("Dropbox authorized?"));
        return authorized;
    }
    void authorize(const QStringList&, Completion unclaimed) override
    {
        record_(QStringLiteral("Dropbox sign-in"));
        pending = std::move(unclaimed);
    }
    void unlinkClients() override
    {
        record_(QStringLiteral("Dropbox unlink"));
        authorized = false;
    }

    bool authorized = false;
    Completion pending;

private:
    std::function<void(const QString&)> record_;
};
