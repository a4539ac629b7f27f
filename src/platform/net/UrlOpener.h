#pragma once

#include <QUrl>

// Opens a URL outside the app, in the system browser. Tests install a recording one.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    static UrlOpener& shared();
    // Installs `opener` (not owned); nullptr puts the system browser back.
    static void setShared(UrlOpener* opener);

    virtual void open(const QUrl& url);
};
