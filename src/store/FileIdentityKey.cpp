/*
 * Turns file attributes into the identity that cache keys are built from, and joins that identity
 * onto the path.
 */
#include "store/FileIdentityKey.h"

#include <QStringBuilder>

std::optional<FileIdentity> FileIdentity::of(const std::optional<FileAttributes>& attributes)
{
    if (!attributes)
        return std::nullopt;
    return FileIdentity { attributes->device, attributes->inode, attributes->size,
        attributes->modificationNanoseconds };
}

QString fileIdentityKey(const QString& path, const std::optional<FileAttributes>& attributes)
{
    // Missing attributes give all zeros, e.g. "/a.mp3|0|0|0|0", so every state in which the path
    // cannot be read shares one key.
    const FileIdentity identity = FileIdentity::of(attributes).value_or(FileIdentity {});
    const QLatin1Char bar('|');
    return path % bar % QString::number(identity.device) % bar % QString::number(identity.inode) % bar
        % QString::number(identity.size) % bar % QString::number(identity.modificationNanoseconds);
}
