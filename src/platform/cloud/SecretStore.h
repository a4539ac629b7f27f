#pragma once

#include <QString>

// The desktop's secret store (the Secret Service) through QtKeychain. Main thread; each call
// waits for the store's answer.
namespace SecretStore {
enum class Result { Done, NotFound, NoStore };

Result read(const QString& service, const QString& key, QString& value);
Result write(const QString& service, const QString& key, const QString& value);
Result remove(const QString& service, const QString& key);
} // namespace SecretStore
