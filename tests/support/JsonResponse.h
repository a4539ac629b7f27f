#pragma once

#include "platform/net/HttpMessage.h"

// A JSON answer of a fake service.
[[nodiscard]] inline HttpResponse jsonResponse(int status, const QByteArray& json)
{
    HttpResponse response = HttpResponse::text(status, json);
    response.headers.append(HttpHeader { "Content-Type", "application/json" });
    return response;
}
