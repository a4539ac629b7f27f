/*
 * Implements header lookup, the HttpResponse builders and HttpFileBody, a move-only owner of an
 * open descriptor. HttpFileBody keeps fd_ at -1 when it owns nothing, so a moved-from or released
 * body closes nothing. fromFile opens a regular file and passes its descriptor and size into such
 * a body.
 */
#include "platform/net/HttpMessage.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

std::optional<QByteArray> headerValue(const QList<HttpHeader>& headers, QByteArrayView name)
{
    for (const HttpHeader& header : headers) {
        // The search stops at the first match, so a later header of the same name is never
        // returned.
        if (header.name.compare(name, Qt::CaseInsensitive) == 0)
            return header.value;
    }
    return std::nullopt;
}

// The source is set to -1 so that its destructor does not close the descriptor that has moved
// here.
HttpFileBody::HttpFileBody(HttpFileBody&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
    , size_(other.size_)
{ }

HttpFileBody& HttpFileBody::operator=(HttpFileBody&& other) noexcept
{
    // A self-move is skipped, because the close below would otherwise close the descriptor being
    // kept.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
    }
    return *this;
}

HttpFileBody::~HttpFileBody()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int HttpFileBody::release()
{
    // After this the body closes nothing; the caller owns the descriptor.
    return std::exchange(fd_, -1);
}

HttpResponse HttpResponse::html(QByteArray page)
{
    HttpResponse response;
    response.headers.append(HttpHeader { "Content-Type", "text/html" });
    response.body = std::move(page);
    return response;
}

HttpResponse HttpResponse::text(int status, QByteArray text)
{
    HttpResponse response;
    response.status = status;
    response.body = std::move(text);
    return response;
}

HttpResponse HttpResponse::empty(int status)
{
    HttpResponse response;
    response.status = status;
    return response;
}

std::optional<HttpResponse> HttpResponse::fromFile(int status, QList<HttpHeader> headers, const QString& path)
{
    // O_CLOEXEC keeps the descriptor from passing into programs started with exec.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info { };
    // Directories and other non-regular files are refused; the descriptor is closed here because
    // no body owns it yet.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    HttpResponse response;
    response.status = status;
    response.headers = std::move(headers);
    response.file = HttpFileBody(fd, info.st_size);
    return response;
}
