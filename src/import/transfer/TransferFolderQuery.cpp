/*
 * Reads query values and turns a "folder" value into a path inside the Transfer folder.
 */
#include "import/transfer/TransferFolderQuery.h"

#include "import/transfer/TransferName.h"

QString decodedQueryValue(const HttpRequest& request, QByteArrayView name)
{
    const auto raw = firstQueryValue(request.query, name);
    if (!raw)
        return {};
    return percentDecoded(*raw).value_or(QString());
}

QString transferFolderFromQuery(const QString& base, const QString& decodedFolder)
{
    const QString name = sanitizedTransferName(decodedFolder);
    // A value that sanitizes to "", such as "..", falls back to base itself.
    return name.isEmpty() ? base : base + u'/' + name;
}
