/*
 * Builds the JSON listing of one transfer folder from its directory entries.
 */
#include "import/transfer/TransferListing.h"

#include "library/LibraryScan.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

std::optional<QByteArray> transferListing(const QString& directory, bool topLevel, const QSet<QString>& extensions)
{
    const QDir dir(directory);
    if (!QFileInfo(directory).isDir() || !dir.isReadable())
        return std::nullopt;
    // System entries are read too, and NoSort leaves ordering to the stable sort below.
    QStringList names = dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    // Code point order: "B.mp3" before "a.mp3".
    std::stable_sort(names.begin(), names.end(), plainTextLess);

    QJsonArray folders;
    QJsonArray files;
    for (const QString& name : std::as_const(names)) {
        // Names starting with "." are skipped here, whatever their type.
        if (name.startsWith(u'.'))
            continue;
        const QFileInfo entry(dir.filePath(name));
        // Directories never appear as files. Below the top level they are left out entirely.
        if (entry.isDir()) {
            if (topLevel)
                folders.append(name);
            continue;
        }
        // The suffix after the last dot is lower-cased before the lookup, so "Song.MP3" matches
        // "mp3". A name without a dot has an empty suffix.
        if (extensions.contains(QFileInfo(name).suffix().toLower()))
            files.append(QJsonObject { { u"name"_qs, name }, { u"size"_qs, entry.size() } });
    }
    const QJsonObject listing { { u"folders"_qs, folders }, { u"files"_qs, files } };
    return QJsonDocument(listing).toJson(QJsonDocument::Compact);
}
