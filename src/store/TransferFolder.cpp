#include "store/TransferFolder.h"

#include "platform/AppContainer.h"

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
    const auto documents = documentsDirectory();
    if (!documents)
        return std::nullopt;
    const QString transfer = QDir(*documents).filePath(QStringLiteral("Transfer"));
    // Whatever stands at that name is taken as the store, as long as something does.
    if (!QFileInfo::exists(transfer) && !QDir().mkpath(transfer))
        return std::nullopt;
    return QUrl::fromLocalFile(transfer);
}

std::optional<QString> transferFolderPath()
{
    const auto url = transferFolderURL();
    return url ? std::optional<QString>(url->toLocalFile()) : std::nullopt;
}
} // namespace FileManager
