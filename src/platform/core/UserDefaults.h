#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// The app's preferences, kept in one settings file under the app container. Every write that
// changes a key emits valueChanged(key), so views can follow a key both ways.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    explicit UserDefaults(const QString& filePath, QObject* parent = nullptr);

    // The store under the app container, made on first use, unless another was put in its place.
    static UserDefaults& standard();
    // Puts `defaults` in place of the standard store (nullptr puts it back). Not owned.
    static void setStandard(UserDefaults* defaults);

    [[nodiscard]] bool contains(const QString& key) const;
    [[nodiscard]] QVariant value(const QString& key) const;
    [[nodiscard]] bool boolForKey(const QString& key) const;
    [[nodiscard]] qint64 integerForKey(const QString& key) const;
    [[nodiscard]] std::optional<QString> stringForKey(const QString& key) const;

    void setValue(const QString& key, const QVariant& value);
    void removeObject(const QString& key);

signals:
    void valueChanged(const QString& key);

private:
    std::unique_ptr<QSettings> settings_;
};
