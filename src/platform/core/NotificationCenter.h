#pragma once

#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

// Named notifications delivered synchronously on the posting thread. Delivery walks a copy of
// the observer list, so a handler may post, add or remove observers while it runs.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverId = quint64;

    static NotificationCenter& defaultCenter();

    // Observes `name`; with `object` set, only notifications carrying an equal object arrive.
    ObserverId addObserver(const QString& name, Handler handler, std::optional<QVariant> object = std::nullopt);
    void removeObserver(ObserverId id);
    void post(const QString& name, const QVariant& object = {}, const QVariantMap& userInfo = {});

private:
    struct Observer {
        ObserverId id;
        QString name;
        std::optional<QVariant> object;
        std::shared_ptr<Handler> handler;
    };

    QMutex mutex_;
    std::vector<Observer> observers_;
    ObserverId nextId_ = 1;
};
