#include "import/cloud/GoogleDriveAPI.h"

namespace {
// A text between single quotes of a search expression, its quotes and backslashes escaped, so that
// an id cannot end the text early.
QString quoted(QString text)
{
    text.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
    return u'\'' + text + u'\'';
}
} // namespace

GoogleDriveAPI::GoogleDriveAPI(std::shared_ptr<GoogleDriveService> driveService)
    : service(std::move(driveService))
{ }

void GoogleDriveAPI::listFiles(const QString& folderId, GoogleDriveService::ListCompletion completion)
{
    const DriveFilesListQuery query { quoted(folderId) + QStringLiteral(" in parents and trashed = false"),
        QStringLiteral("files(id,name,mimeType,fileExtension,size,parents,kind),nextPageToken") };
    service->executeFilesList(query, std::move(completion));
}
