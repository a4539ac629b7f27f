#pragma once

#include "platform/net/UrlOpener.h"

#include <QList>

// Keeps the URLs the app opens instead of starting a browser, for the life of the object.
class RecordingUrlOpener : public UrlOpener {
public:
    RecordingUrlOpener() { UrlOpener::setShared(this); }
    ~RecordingUrlOpener() override { UrlOpener::setShared(nullptr); }
    void open(const QUrl& url) override { opened.append(url); }

    QList<QUrl> opened;
};
