#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A boolean preference bound to one key of the standard store, readable and writable from QML
// and updated whenever anyone writes the key. False while the key is absent.
class BoolSetting : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit BoolSetting(QObject* parent = nullptr);

    [[nodiscard]] QString key() const { return key_; }
    void setKey(const QString& key);
    [[nodiscard]] bool value() const { return value_; }
    void setValue(bool value);

signals:
    void keyChanged();
    void valueChanged();

private:
    void reload();

    QString key_;
    bool value_ = false;
};
