#pragma once

#include "platform/cloud/SecretStore.h"

#include <QObject>

// The plug-in's secret store: QtKeychain's jobs, each run to its end.
class QtKeychainSecretStore final : public QObject, public SecretStore {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SecretStore_iid)
    Q_INTERFACES(SecretStore)
public:
    Result read(const QString& service, const QString& key, QString& value) override;
    Result write(const QString& service, const QString& key, const QString& value) override;
    Result remove(const QString& service, const QString& key) override;
};
