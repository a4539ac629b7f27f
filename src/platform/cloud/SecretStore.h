#pragma once

#include <QString>
#include <QtPlugin>

// The desktop's secret store (the Secret Service) through QtKeychain, in the plug-in
// tunevale_secret_store, loaded when a sign-in first reads or keeps its tokens rather than at
// every start. Main thread; each call waits for the store's answer.
class SecretStore {
public:
    enum class Result { Done, NotFound, NoStore };

    virtual ~SecretStore() = default;
    virtual Result read(const QString& service, const QString& key, QString& value) = 0;
    virtual Result write(const QString& service, const QString& key, const QString& value) = 0;
    virtual Result remove(const QString& service, const QString& key) = 0;
};

#define SecretStore_iid "org.tunevale.SecretStore/1.0"
Q_DECLARE_INTERFACE(SecretStore, SecretStore_iid)
