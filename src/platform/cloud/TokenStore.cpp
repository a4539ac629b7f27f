/*
 * Keeps tokens in the secret store through SecretStore. The first time it answers NoStore,
 * KeychainTokenStore switches to its MemoryTokenStore for the rest of the process.
 * MemoryTokenStore is a plain hash map.
 */
#include "platform/cloud/TokenStore.h"

#include "platform/cloud/SecretStore.h"
#include "platform/core/Console.h"
#include "platform/core/ReplaceableShared.h"

#include <utility>

namespace {
// One service name holds every key.
const QString service = QStringLiteral("org.tunevale.app");
} // namespace

TokenStoreEvents& TokenStoreEvents::shared()
{
    static TokenStoreEvents events;
    return events;
}

TokenStore& TokenStore::shared()
{
    // KeychainTokenStore is the instance used when none has been installed.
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
    // Once switched to memory, every call goes there and the secret store is never asked again.
    if (inMemory_)
        return memory_.read(key);
    QString value;
    switch (SecretStore::read(service, key, value)) {
    case SecretStore::Result::Done:
        return value;
    case SecretStore::Result::NotFound:
        return std::nullopt;
    case SecretStore::Result::NoStore:
        break;
    }
    // After a read finds no store, the memory answer is none unless this process wrote the key
    // earlier.
    fallBackToMemory();
    return memory_.read(key);
}

void KeychainTokenStore::write(const QString& key, const QString& value)
{
    if (!inMemory_) {
        // Done and NotFound both mean the secret store took the value.
        if (SecretStore::write(service, key, value) != SecretStore::Result::NoStore)
            return;
        fallBackToMemory();
    }
    memory_.write(key, value);
    // The signal goes out on the first write kept in memory only.
    if (!std::exchange(announcedInMemory_, true))
        emit TokenStoreEvents::shared().keptInMemory();
}

void KeychainTokenStore::remove(const QString& key)
{
    if (inMemory_) {
        memory_.remove(key);
        return;
    }
    // A missing entry counts as removed.
    if (SecretStore::remove(service, key) == SecretStore::Result::NoStore)
        fallBackToMemory();
}

// inMemory_ is never reset, and every public method checks it first, so the console line is
// printed at most once.
void KeychainTokenStore::fallBackToMemory()
{
    inMemory_ = true;
    Console::print(
        QStringLiteral("[Keychain] No secret store answered; sign-ins are kept in memory until the app quits."));
}
