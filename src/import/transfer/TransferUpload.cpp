/*
 * Streams each part of a multipart upload into its own staging file in the target folder, and
 * moves the finished ones over their targets when respond runs. For each part the calls come in
 * order: partBegan, then partData any number of times, then partEnded; respond comes once at the
 * end, and the destructor after it. partBegan checks the name and extension and opens a staging
 * file. partData writes to fd_ while it is open, and partEnded closes it and records it in
 * written_, indexed by target in writtenByTarget_. Files that were never renamed are unlinked in
 * the destructor, which then hands stored_ to ended_.
 */
#include "import/transfer/TransferUpload.h"

#include "import/transfer/TransferName.h"
#include "platform/core/StagingFiles.h"
#include "platform/net/HttpQuery.h"
#include "store/SongFileName.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include <utility>

TransferUpload::TransferUpload(QString folder, QSet<QString> extensions, std::function<void(const QStringList&)> ended)
    : folder_(std::move(folder))
    , extensions_(std::move(extensions))
    , ended_(std::move(ended))
{ }

TransferUpload::~TransferUpload()
{
    // Leftover temporary files go before ended_ runs, so the callback only sees paths in stored_;
    // it runs even when that list is empty.
    discardTemporaryFiles();
    if (ended_)
        ended_(stored_);
}

void TransferUpload::partBegan(const HttpPart& part)
{
    // Counted even for a part refused below, so a request whose only parts are refused gets that
    // refusal as its answer, not "no file".
    ++parts_;
    // A part with no file name, or with one that strictUtf8 rejects, ends with an empty sanitized
    // name and gets the 400 below.
    const auto fileName = part.fileName ? strictUtf8(*part.fileName) : std::nullopt;
    const QString sanitized = fileName ? sanitizedTransferName(*fileName) : QString();
    if (sanitized.isEmpty()) {
        // After a refusal fd_ stays -1, so partData drops this part's bytes and partEnded returns
        // at once.
        fail({ 400, "invalid file name" });
        return;
    }
    if (const auto fault = songFileNameFault(sanitized)) {
        fail({ 400, fault->toUtf8() });
        return;
    }
    // The suffix is lowered before the lookup, so "Song.MP3" is looked up as "mp3".
    if (!extensions_.contains(QFileInfo(sanitized).suffix().toLower())) {
        fail({ 415, "unsupported file type" });
        return;
    }
    openTemporaryFile(songFileNameIn(folder_, sanitized));
}

void TransferUpload::openTemporaryFile(const QString& name)
{
    // Paths are kept as encoded bytes because the write, rename and unlink that use them are POSIX
    // calls.
    const QByteArray folder = QFile::encodeName(folder_);
    targetPath_ = folder + '/' + QFile::encodeName(name);
    // Hidden, so that listings pass over it while it fills.
    const auto staging = openStagingFile(folder, uploadPrefix);
    if (!staging) {
        // errno from the failed open picks the answer; for example, a missing folder gives 404.
        fail(failureOf(errno));
        return;
    }
    fd_ = staging->fd;
    temporaryPath_ = staging->path;
}

void TransferUpload::partData(const char* data, qsizetype size)
{
    // This loops because write may take fewer bytes than asked: 10000 bytes might go as 8192, then
    // 1808. An interrupted call is retried with the same pointer and size.
    while (fd_ >= 0 && size > 0) {
        const ssize_t written = ::write(fd_, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(failureOf(errno));
            // Closing here sets fd_ to -1, so the rest of this part's data is dropped and
            // partEnded returns at once.
            discardOpenFile();
            return;
        }
        data += written;
        size -= written;
    }
}

void TransferUpload::partEnded()
{
    if (fd_ < 0)
        return;
    // fd_ is reset before close reports, and the part is kept only when close succeeds.
    if (::close(std::exchange(fd_, -1)) != 0) {
        fail(failureOf(errno));
        removeTemporaryFile(temporaryPath_);
        return;
    }
    // A later part of the same name replaces an earlier one at once: moving each over the last
    // would make the file system write out every one of them.
    const auto earlier = writtenByTarget_.constFind(targetPath_);
    // For the first part with this target, its index in written_ is remembered so that a later
    // part with the same name can find its slot.
    if (earlier == writtenByTarget_.cend()) {
        writtenByTarget_.insert(targetPath_, written_.size());
        written_.push_back({ temporaryPath_, targetPath_ });
        return;
    }
    // The newer temporary file takes over the earlier slot and its position in written_, and the
    // earlier temporary file is unlinked.
    removeTemporaryFile(std::exchange(written_[*earlier].temporaryPath, temporaryPath_));
}

void TransferUpload::storeWrittenParts()
{
    writtenByTarget_.clear();
    for (const WrittenPart& part : std::exchange(written_, {})) {
        // The staging file sits in the same folder, so rename replaces the target in one step: the
        // target is either the old file or the whole new one.
        if (std::rename(part.temporaryPath.constData(), part.targetPath.constData()) == 0) {
            // A renamed file is no longer staging, so it is released without being unlinked.
            releaseStagingFile(part.temporaryPath);
            stored_.append(QFile::decodeName(part.targetPath));
            continue;
        }
        // One failed rename does not stop the rest; fail keeps only the first failure.
        fail(failureOf(errno));
        removeTemporaryFile(part.temporaryPath);
    }
}

HttpResponse TransferUpload::respond(const HttpRequest& request)
{
    if (request.multipart == HttpRequest::Multipart::None || parts_ == 0)
        return HttpResponse::text(400, "no file");
    // A malformed body stores nothing, not even parts written whole before it broke off; the
    // destructor unlinks them.
    if (request.multipart == HttpRequest::Multipart::Malformed)
        fail({ 400, "incomplete upload" });
    else
        storeWrittenParts();
    // A failure from any part replaces the whole answer, even though the parts that were renamed
    // stay stored.
    if (failure_)
        return HttpResponse::text(failure_->status, failure_->text);
    return HttpResponse::text(200, "OK");
}

TransferUpload::Failure TransferUpload::failureOf(int error)
{
    // For example, ENOSPC during a write gives 507 "not enough space", and any errno not listed
    // gives 500.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return { 404, "folder not found" };
    case ENAMETOOLONG:
        return { 400, "name too long" };
    case EISDIR:
        return { 409, "a folder has that name" };
    case ENOSPC:
    case EDQUOT:
        return { 507, "not enough space" };
    default:
        return { 500, "write failed" };
    }
}

void TransferUpload::fail(Failure failure)
{
    if (!failure_)
        failure_ = std::move(failure);
}

void TransferUpload::discardOpenFile()
{
    if (fd_ < 0)
        return;
    ::close(std::exchange(fd_, -1));
    removeTemporaryFile(temporaryPath_);
}

void TransferUpload::discardTemporaryFiles()
{
    // This also covers parts that were never renamed because the request was malformed or respond
    // never ran.
    discardOpenFile();
    writtenByTarget_.clear();
    for (const WrittenPart& part : std::exchange(written_, {}))
        removeTemporaryFile(part.temporaryPath);
}

void TransferUpload::removeTemporaryFile(const QByteArray& path)
{
    ::unlink(path.constData());
    releaseStagingFile(path);
}
