/*
 * Scans the parsed headers once, comparing names case-insensitively, to refuse heads that two
 * readers could frame or route differently.
 */
#include "platform/net/HttpHeadCheck.h"

bool isUnambiguousHead(const HttpRequest& head)
{
    std::optional<QByteArray> length;
    bool transferEncoding = false;
    int hosts = 0;
    for (const HttpHeader& header : head.headers) {
        if (header.name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            // Repeated Content-Length headers pass only with byte-identical values, so "5"
            // followed by "05" is refused.
            if (length && *length != header.value)
                return false;
            length = header.value;
        } else if (header.name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            transferEncoding = true;
        } else if (header.name.compare("Host", Qt::CaseInsensitive) == 0) {
            ++hosts;
        }
    }
    if (length && transferEncoding)
        return false;
    // The version is compared as an exact string, so only "HTTP/1.0" may omit Host, and two Host
    // headers fail at any version.
    return hosts == 1 || (hosts == 0 && head.version == "HTTP/1.0");
}
