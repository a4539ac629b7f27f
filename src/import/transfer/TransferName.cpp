/*
 * Turns a browser-supplied name into a single path component.
 */
#include "import/transfer/TransferName.h"

#include "platform/net/HttpQuery.h"

#include <algorithm>

QString sanitizedTransferName(const QString& name)
{
    // A name that cannot be percent-decoded is used as it came.
    const QString decoded = percentDecoded(name.toUtf8()).value_or(name);
    if (std::any_of(
            decoded.cbegin(), decoded.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }))
        return {};
    // Without a slash, lastIndexOf gives -1 and the whole text is kept. A trailing slash leaves
    // "", which is returned as is.
    const QString last = decoded.sliced(decoded.lastIndexOf(u'/') + 1);
    if (last == u"." || last == u"..")
        return {};
    return last;
}
