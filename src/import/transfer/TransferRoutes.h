#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class HttpServer;

// What the routes of one started transfer server are bound to, fixed for its life.
struct TransferRouteContext {
    // The Transfer folder at the moment of the start.
    QString base;
    // Lower-case extensions of the files that are listed and accepted.
    QSet<QString> extensions;
    // Runs on the request's thread after each upload request, with the paths of the files it stored.
    std::function<void(const QStringList& stored)> uploadEnded;
};

// Registers "/", "/list", "/mkdir", "/upload" and "/download". A POST whose Origin names another
// origin than the one the request was sent to is refused with 403: any page in the user's browser
// could otherwise write into the Transfer folder.
void addTransferRoutes(HttpServer& server, const TransferRouteContext& context);
