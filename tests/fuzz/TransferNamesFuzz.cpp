// Request targets as a browser might send them: the query split into raw pairs, each value
// percent-decoded, and every name reduced by the transfer name sanitiser.
#include "import/transfer/TransferName.h"
#include "platform/net/HttpQuery.h"

#include <cstddef>
#include <cstdint>

namespace {
void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void requireSafeComponent(const QString& name)
{
    if (name.isEmpty())
        return;
    require(!name.contains(u'/'));
    require(name != u"." && name != u"..");
    for (const QChar c : name)
        require(c.unicode() >= 0x20 && c.unicode() != 0x7F);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView target(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const HttpQueryItem& item : queryItems(target)) {
        require(!item.name.contains('&') && !item.name.contains('=') && !item.value.contains('&'));
        if (const auto decoded = percentDecoded(item.value)) {
            require(decoded->toUtf8().size() <= item.value.size());
            requireSafeComponent(sanitizedTransferName(*decoded));
        }
    }
    requireSafeComponent(sanitizedTransferName(QString::fromUtf8(target)));
    return 0;
}
