#pragma once

#include "platform/net/HttpMessage.h"

#include <QString>

// A query value percent-decoded once; "" when it is missing or cannot be decoded.
[[nodiscard]] QString decodedQueryValue(const HttpRequest& request, QByteArrayView name);

// The folder that a "folder" query value names: `base` for an empty value, otherwise
// base/<the value reduced by sanitizedTransferName>, or `base` itself when nothing is left of it.
[[nodiscard]] QString transferFolderFromQuery(const QString& base, const QString& decodedFolder);
