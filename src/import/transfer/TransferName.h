#pragma once

#include <QString>

// Reduces a name that came from a browser to one path component inside the Transfer folder: the
// percent-decoded text after its last "/". Gives "" when nothing usable is left: an empty name,
// "." or "..", and any name holding a control character (below U+0020, or U+007F), which could
// cut a file name short or split a header.
[[nodiscard]] QString sanitizedTransferName(const QString& name);
