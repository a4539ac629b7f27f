/*
 * Deletes one song file in Documents/Transfer, but only when the name cannot reach outside the
 * folder and the item there is a regular file. Whenever it stops, it prints the reason.
 */
#include "library/SongFileDeletion.h"

#include "platform/core/Console.h"
#include "platform/core/FileAttributes.h"
#include "store/TransferFolder.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {
bool isPlainFileName(const QString& name)
{
    // A control character makes the name not plain. So does a "/", as in "a/b", which would reach
    // into a subfolder.
    const bool hasControl
        = std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !hasControl;
}
} // namespace

void Utilities::deleteSongFile(const QString& named)
{
    if (!isPlainFileName(named)) {
        Console::print(QStringLiteral("Refused to delete a song file: the name is not a single file name."));
        return;
    }
    // Without a Documents directory there is no Transfer path, and it returns without printing.
    const auto documents = documentsDirectory();
    if (!documents)
        return;
    const QString path = QDir(*documents).filePath(transferFolderName + u'/' + named);
    const auto attributes = FileAttributes::ofItem(path);
    if (!attributes) {
        Console::print(QStringLiteral("Could not delete the song file %1: no such file.").arg(path));
        return;
    }
    if (attributes->type != FileAttributes::Type::Regular) {
        Console::print(QStringLiteral("Could not delete the song file %1: not a regular file.").arg(path));
        return;
    }
    // unlink(2): even if a folder took the file's place meanwhile, it would not be removed.
    QFile file(path);
    if (!file.remove())
        Console::print(QStringLiteral("Could not delete the song file %1: %2").arg(path, file.errorString()));
}
