#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

// Tells, once, that a sign-in's tokens can be kept only until the app quits. Signalled on the
// thread that wrote them.
class TokenStoreEvents : public QObject {
    Q_OBJECT
public:
    static TokenStoreEvents& shared();

signals:
    void keptInMemory();
};

// Where sign-in tokens are kept, by key. Never the preferences, never the console.
class TokenStore {
public:
    virtual ~TokenStore() = default;
    // The desktop's secret store unless a test has installed another.
    static TokenStore& shared();
    // Installs `store` (not owned); nullptr puts the secret store back.
    static void setShared(TokenStore* store);

    [[nodiscard]] virtual std::optional<QString> read(const QString& key) = 0;
    virtual void write(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
};

// Tokens for the life of the process.
class MemoryTokenStore : public TokenStore {
public:
    [[nodiscard]] std::optional<QString> read(const QString& key) override;
    void write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

private:
    QHash<QString, QString> values_;
};

// The Secret Service through QtKeychain. When no secret store answers, tokens stay in memory
// until the app quits, and one console line says so; the first tokens written then are announced
// by TokenStoreEvents::keptInMemory.
class KeychainTokenStore : public TokenStore {
public:
    [[nodiscard]] std::optional<QString> read(const QString& key) override;
    void write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

private:
    void fallBackToMemory();

    bool inMemory_ = false;
    bool announcedInMemory_ = false;
    MemoryTokenStore memory_;
};
