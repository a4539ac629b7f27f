/*
 * Wraps QtKeychain's asynchronous jobs as blocking calls. Each function makes a job for the
 * service, and runToEnd sets the key, starts the job and waits in a local event loop for it to
 * finish. Every error other than a missing entry is reported as NoStore.
 */
#include "platform/cloud/SecretStore.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {
// Runs a keychain job to its end; the jobs answer over D-Bus, so this waits in a local loop.
SecretStore::Result runToEnd(QKeychain::Job& job, const QString& key)
{
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.setKey(key);
    QEventLoop loop;
    // Connected before start, so a quick finish cannot be missed.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // Other events of the thread are still delivered while waiting, so callers can be re-entered
    // here.
    loop.exec();
    switch (job.error()) {
    case QKeychain::NoError:
        return SecretStore::Result::Done;
    case QKeychain::EntryNotFound:
        return SecretStore::Result::NotFound;
    default:
        return SecretStore::Result::NoStore;
    }
}
} // namespace

SecretStore::Result SecretStore::read(const QString& service, const QString& key, QString& value)
{
    QKeychain::ReadPasswordJob job(service);
    const Result result = runToEnd(job, key);
    // On NotFound or NoStore, `value` is left as the caller passed it.
    if (result == Result::Done)
        value = job.textData();
    return result;
}

SecretStore::Result SecretStore::write(const QString& service, const QString& key, const QString& value)
{
    QKeychain::WritePasswordJob job(service);
    job.setTextData(value);
    return runToEnd(job, key);
}

SecretStore::Result SecretStore::remove(const QString& service, const QString& key)
{
    QKeychain::DeletePasswordJob job(service);
    return runToEnd(job, key);
}
