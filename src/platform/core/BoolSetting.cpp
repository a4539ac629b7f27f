/*
 * Mirrors one boolean key of the standard store as a QML property. Writes go to the store, and the
 * store's change signal triggers reload(), which emits valueChanged only when the stored value
 * differs.
 */
#include "platform/core/BoolSetting.h"

#include "platform/core/UserDefaults.h"

BoolSetting::BoolSetting(QObject* parent)
    : QObject(parent)
{
    connect(&UserDefaults::standard(), &UserDefaults::valueChanged, this, [this](const QString& changed) {
        if (changed == key_)
            reload();
    });
}

void BoolSetting::setKey(const QString& key)
{
    if (key == key_)
        return;
    key_ = key;
    emit keyChanged();
    reload();
}

void BoolSetting::setValue(bool value)
{
    // With no key set, a write is dropped.
    if (!key_.isEmpty())
        UserDefaults::standard().setValue(key_, value);
}

void BoolSetting::reload()
{
    const bool stored = UserDefaults::standard().boolForKey(key_);
    if (stored == value_)
        return;
    value_ = stored;
    emit valueChanged();
}
