#pragma once

#include "platform/cloud/DriveItem.h"

#include <QList>

#include <QString>

#include <functional>
#include <optional>

// The children of one OneDrive folder from Microsoft Graph, 200 a page, with a Bearer token.
// Further pages are followed one after another, only on the first page's server and never twice.
// Main thread; the requests run without blocking it.
class OneDriveListing {
public:
    using PageCompletion = std::function<void(std::optional<DriveChildrenPage> page, std::optional<QString> error)>;
    // Every child of every page, in the order received; or the first failure's text.
    using ListCompletion = std::function<void(std::optional<QList<DriveItem>> items, std::optional<QString> error)>;

    // "root", or the Graph id of the folder, put into the address unchanged.
    explicit OneDriveListing(QString itemId);

    void fetchPage(const QString& address, const QString& token, PageCompletion completion) const;
    void fetchAll(const QString& token, ListCompletion completion) const;

private:
    QString itemId_;
};
