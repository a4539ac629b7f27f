/*
 * Keeps the replaceable shared opener; the default one hands each URL to QDesktopServices, which
 * passes it to the desktop's handler.
 */
#include "platform/net/UrlOpener.h"

#include "platform/core/ReplaceableShared.h"

#include <QDesktopServices>

UrlOpener& UrlOpener::shared()
{
    return ReplaceableShared<UrlOpener>::get();
}

void UrlOpener::setShared(UrlOpener* opener)
{
    ReplaceableShared<UrlOpener>::replace(opener);
}

void UrlOpener::open(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}
