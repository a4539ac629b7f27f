#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Children pages of Microsoft Graph, as a test serves or decodes them.
namespace graph {
// A file with the download address https://dl.example/<id>; `extra` adds keys.
inline QByteArray file(const QByteArray& id, const QByteArray& name, const QByteArray& extra = {})
{
    return R"({"id":")" + id + R"(","name":")" + name + R"(","@microsoft.graph.downloadUrl":"https://dl.example/)" + id
        + '"' + extra + "}";
}

inline QByteArray page(const QList<QByteArray>& items, const QString& nextLink = {})
{
    QByteArray body = R"({"value":[)" + items.join(',') + "]";
    if (!nextLink.isEmpty())
        body += R"(,"@odata.nextLink":")" + nextLink.toUtf8() + '"';
    return body + "}";
}
} // namespace graph
