#include "platform/cloud/TokenStore.h"

#include "platform/core/Console.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/ReplaceableShared.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

#include <utility>

namespace {
const QString service = QStringLiteral("org.tunevale.app");

// Runs a keychain job to its end; the jobs answer over D-Bus, so this waits in a local loop.
void runToEnd(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

bool storeIsMissing(QKeychain::Error error)
{
    return error != QKeychain::NoError && error != QKeychain::EntryNotFound;
}
} // namespace

TokenStore& TokenStore::shared()
{
    return ReplaceableShared<TokenStore, KeychainTokenStore>::get();
}

void TokenStore::setShared(TokenStore* store)
{
    ReplaceableShared<TokenStore, KeychainTokenStore>::replace(store);
}

std::optional<QString> MemoryTokenStore::read(const QString& key)
{
    const auto found = values_.constFind(key);
    return found == values_.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

void MemoryTokenStore::write(const QString& key, const QString& value)
{
    values_.insert(key, value);
}

void MemoryTokenStore::remove(const QString& key)
{
    values_.remove(key);
}

std::optional<QString> KeychainTokenStore::read(const QString& key)
{
    if (inMemory_)
        return memory_.read(key);
    QKeychain::ReadPasswordJob job(service);
    job.setKey(key);
    runToEnd(job);
    if (storeIsMissing(job.error())) {
        fallBackToMemory();
        return memory_.read(key);
    }
    return job.error() == QKeychain::NoError ? std::optional<QString>(job.textData()) : std::nullopt;
}

void KeychainTokenStore::write(const QString& key, const QString& value)
{
    if (!inMemory_) {
        QKeychain::WritePasswordJob job(service);
        job.setKey(key);
        job.setTextData(value);
        runToEnd(job);
        if (!storeIsMissing(job.error()))
            return;
        fallBackToMemory();
    }
    memory_.write(key, value);
    if (!std::exchange(announcedInMemory_, true))
        NotificationCenter::defaultCenter().post(tokensKeptInMemoryNotification);
}

void KeychainTokenStore::remove(const QString& key)
{
    if (inMemory_) {
        memory_.remove(key);
        return;
    }
    QKeychain::DeletePasswordJob job(service);
    job.setKey(key);
    runToEnd(job);
    if (storeIsMissing(job.error()))
        fallBackToMemory();
}

void KeychainTokenStore::fallBackToMemory()
{
    inMemory_ = true;
    Console::print(
        QStringLiteral("[Keychain] No secret store answered; sign-ins are kept in memory until the app quits."));
}
