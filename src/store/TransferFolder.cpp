#include "store/TransferFolder.h"

#include "platform/core/AppContainer.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> documentsDirectory()
{
    const QString documents = AppContainer::documentsPath();
    if (!QFileInfo(documents).isDir())
        return std::nullopt;
    return documents;
}

namespace FileManager {
std::optional<QUrl> transferFolderURL()
{
    const auto path = transferFolderPath();
    return path ? std::optional<QUrl>(QUrl::fromLocalFile(*path)) : std::nullopt;
}

std::optional<QString> transferFolderPath()
{
    const auto documents = documentsDirectory();
    if (!documents)
        return std::nullopt;
    const QString transfer = QDir(*documents).filePath(transferFolderName);
    // Whatever stands at that name is taken as the store, as long as something does.
    if (!QFileInfo::exists(transfer) && !QDir().mkpath(transfer))
        return std::nullopt;
    return transfer;
}
} // namespace FileManager
