#pragma once

#include "platform/net/HttpMessage.h"

// Whether a request's head says plainly where its body ends and which host it is for: no two
// different Content-Length values, no Content-Length beside a Transfer-Encoding, and one Host (none
// is allowed before HTTP/1.1). Servers and proxies that read such a head differently could
// otherwise be handed a request hidden in another's body.
[[nodiscard]] bool isUnambiguousHead(const HttpRequest& head);
