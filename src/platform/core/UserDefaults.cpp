#include "platform/core/UserDefaults.h"

#include "platform/core/AppContainer.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {
// The preferences are the app's alone. QSettings writes a new file with the umask's mode, and
// keeps the mode of one that exists: so it finds one, made 0600.
const QString& madePrivate(const QString& filePath)
{
    const int fd = ::open(QFile::encodeName(filePath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    return filePath;
}
} // namespace

UserDefaults::UserDefaults(const QString& filePath, QObject* parent)
    : QObject(parent)
    , settings_(std::make_unique<QSettings>(madePrivate(filePath), QSettings::IniFormat))
{ }

namespace {
UserDefaults* installed = nullptr;
} // namespace

UserDefaults& UserDefaults::standard()
{
    if (installed)
        return *installed;
    static UserDefaults* store = new UserDefaults(AppContainer::preferencesFilePath());
    return *store;
}

void UserDefaults::setStandard(UserDefaults* defaults)
{
    installed = defaults;
}

bool UserDefaults::contains(const QString& key) const
{
    return settings_->contains(key);
}

QVariant UserDefaults::value(const QString& key) const
{
    return settings_->value(key);
}

// Values read back from the settings file are text; QVariant converts "true" and "12" for us.
bool UserDefaults::boolForKey(const QString& key) const
{
    return settings_->value(key).toBool();
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    return settings_->value(key).toLongLong();
}

std::optional<QString> UserDefaults::stringForKey(const QString& key) const
{
    if (!settings_->contains(key))
        return std::nullopt;
    return settings_->value(key).toString();
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    // The file gives values back as text, so compare as text: true and "true" are one value.
    if (settings_->contains(key) && settings_->value(key).toString() == value.toString())
        return;
    settings_->setValue(key, value);
    settings_->sync();
    emit valueChanged(key);
}

void UserDefaults::removeObject(const QString& key)
{
    if (!settings_->contains(key))
        return;
    settings_->remove(key);
    settings_->sync();
    emit valueChanged(key);
}
