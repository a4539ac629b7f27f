/*
 * Tests the HTTP routes addTransferRoutes puts on an HttpServer over a temporary folder: listing,
 * download, folder making and multipart upload, driven by raw HTTP over loopback. The fixture
 * fills the folder with songs, a non-song, hidden entries and two subfolders. It counts each
 * upload's end through the routes' callback under a mutex, since the callback runs on the server's
 * request threads. waitForUploadsEnded blocks on the condition variable until a count is reached.
 * Other tests use slow or broken clients, a file-size limit and parallel clients.
 */
#include "import/transfer/TransferRoutes.h"

#include "platform/net/HttpServer.h"
#include "support/ImpatientServer.h"
#include "support/RawHttp.h"
#include "support/SongNameCases.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Upload extensions, matched without regard to case, since up.FLAC is stored below; listings show
// only files with these.
const QSet<QString> extensions { u"aac"_qs, u"ac3"_qs, u"aiff"_qs, u"au"_qs, u"caf"_qs, u"flac"_qs, u"m4a"_qs,
    u"mp3"_qs, u"w64"_qs, u"wav"_qs };

class TransferRoutesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = dir.path();
        write("B.mp3", "BBB");
        write("a.mp3", "aaaaa");
        write("notes.txt", "not a song");
        write("x.html", "<script>");
        write(".hidden.mp3", "h");
        write("Rock/r.flac", "fLaC");
        write("Jazz/j.wav", "RIFF");
        write(".secret/s.mp3", "s");
        // Called when an upload ends, with the full paths it stored, on a request thread.
        addTransferRoutes(server, { base, extensions, [this](const QStringList& stored) {
                                       std::lock_guard lock(mutex);
                                       ++uploadsEnded;
                                       lastStored = stored;
                                       changed.notify_all();
                                   } });
        // Port 0 takes a free port, which server.port() then returns.
        ASSERT_TRUE(server.start(QHostAddress::LocalHost, 0));
    }

    void write(const QString& relativePath, const QByteArray& bytes)
    {
        ASSERT_TRUE(writeTestFile(base + u'/' + relativePath, bytes));
    }

    [[nodiscard]] QByteArray read(const QString& relativePath) const
    {
        return readTestFile(base + u'/' + relativePath);
    }

    [[nodiscard]] QStringList entries(const QString& relativePath = {}) const
    {
        // Lists hidden and system entries too, sorted by name, so a leftover staging file shows
        // up.
        return QDir(base + u'/' + relativePath)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    std::optional<RawHttpResponse> send(
        QByteArrayView method, QByteArrayView target, const QList<HttpHeader>& headers = {}, QByteArrayView body = {})
    {
        return rawHttpExchange(server.port(), rawHttpRequest(method, target, headers, body));
    }

    // A part with a nullopt name is sent without a file name.
    std::optional<RawHttpResponse> upload(QByteArrayView target, const QList<MultipartTestPart>& parts)
    {
        return send("POST", target, { multipartContentType() }, multipartBody(parts));
    }

    bool waitForUploadsEnded(int count)
    {
        std::unique_lock lock(mutex);
        // Gives up after 20 seconds and returns false; the predicate also covers a count reached
        // before the wait began.
        return changed.wait_for(lock, 20s, [&] { return uploadsEnded >= count; });
    }

    QTemporaryDir dir;
    QString base;
    std::mutex mutex;
    std::condition_variable changed;
    int uploadsEnded = 0;
    // What the last upload to end reported it stored.
    QStringList lastStored;
    // Last, so that it stops, and its request threads end, before what they report to goes.
    // A client that goes quiet is dropped soon.
    HttpServer server { impatientServerSettings(500ms) };
};

// Files come with their sizes and sorted by code point, so B.mp3 precedes a.mp3; hidden entries
// and non-song files are left out.
const QByteArray topListing
    = R"({"files":[{"name":"B.mp3","size":3},{"name":"a.mp3","size":5}],"folders":["Jazz","Rock"]})";
const QByteArray baseAsSubfolder = R"({"files":[{"name":"B.mp3","size":3},{"name":"a.mp3","size":5}],"folders":[]})";
const QByteArray rockListing = R"({"files":[{"name":"r.flac","size":4}],"folders":[]})";
const QByteArray jazzListing = R"({"files":[{"name":"j.wav","size":4}],"folders":[]})";

TEST_F(TransferRoutesTest, AnswersEachRequestTargetAsTheContractSays)
{
    struct Row {
        const char* target;
        int status;
        QByteArray body;
    };
    // Only the first folder parameter counts, and file and folder may come in either order. A
    // folder naming a file or nothing gives 400, while one that sanitizes to empty lists the base
    // without its folders. Download looks only in the named folder: Rock%2Fr.flac is cut to
    // r.flac, which is not at the base, so it gives 404.
    const std::vector<Row> table {
        { "/list", 200, topListing },
        { "/list?folder=", 200, topListing },
        { "/list?folder=Rock", 200, rockListing },
        { "/list?folder=Rock&folder=Jazz", 200, rockListing },
        { "/list?folder=..", 200, baseAsSubfolder },
        { "/list?folder=%2E%2E", 200, baseAsSubfolder },
        { "/list?folder=Rock%2FJazz", 200, jazzListing },
        { "/list?folder=%252E%252E", 200, baseAsSubfolder },
        { "/list?folder=%", 200, topListing },
        { "/list?folder=%FF%FE", 200, topListing },
        { "/list?folder=Rock%00x", 200, baseAsSubfolder },
        { "/list?folder=Rock%0D%0A", 200, baseAsSubfolder },
        { "/list?folder=Nope", 400, "error" },
        { "/list?folder=x.html", 400, "error" },
        { "/list?folder=+", 400, "error" },
        { "/list?folder=.secret", 200, R"({"files":[{"name":"s.mp3","size":1}],"folders":[]})" },
        { "/download?file=a.mp3", 200, "aaaaa" },
        { "/download?file=r.flac&folder=Rock", 200, "fLaC" },
        { "/download?folder=Rock&file=r.flac", 200, "fLaC" },
        { "/download?file=a.mp3&folder=..", 200, "aaaaa" },
        { "/download?file=Rock%2Fr.flac", 404, "" },
        { "/download?file=..%2Fnotes.txt", 200, "not a song" },
        { "/download?file=%2E%2E%2F%2E%2E%2Fetc%2Fpasswd", 404, "" },
        { "/download?file=missing.mp3", 404, "" },
        { "/download?file=Rock", 404, "" },
        { "/download", 400, "missing file" },
        { "/download?file=", 400, "missing file" },
        { "/download?file=%", 400, "missing file" },
        { "/download?file=.", 400, "invalid filename" },
        { "/download?file=%2E%2E", 400, "invalid filename" },
        { "/download?file=x.html%00.mp3", 400, "invalid filename" },
        { "/download?file=x.html%2500.mp3", 400, "invalid filename" },
        { "/download?file=a.mp3%0D%0ASet-Cookie:%20x", 400, "invalid filename" },
        { "/upload", 400, "no file" },
        { "/mkdir", 400, "bad request" },
        { "/elsewhere", 404, "" },
        { "/list/", 404, "" },
    };
    for (const Row& row : table) {
        const auto response = send("GET", row.target);
        ASSERT_TRUE(response) << row.target;
        EXPECT_EQ(response->status, row.status) << row.target;
        EXPECT_EQ(response->body, row.body) << row.target;
        // Error answers and listings carry no Content-Type header.
        if (row.status != 200 || QByteArrayView(row.target).startsWith("/list")) {
            EXPECT_FALSE(response->header("Content-Type")) << row.target;
        }
    }
}

TEST_F(TransferRoutesTest, ServesThePageAtTheRoot)
{
    // The page is read from the built-in resource, so the served body must match it byte for byte.
    QFile page(u":/transfer/index.html"_qs);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const auto response = send("GET", "/");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->header("Content-Type"), "text/html");
    EXPECT_EQ(response->body, page.readAll());
}

TEST_F(TransferRoutesTest, DownloadNamesTheFileWithItsQuotesEscaped)
{
    write(u"say \"hi\".mp3"_qs, "quoted");
    const auto response = send("GET", "/download?file=say%20%22hi%22.mp3");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->reason, "OK");
    // Each double quote in the file name is escaped with a backslash inside the quoted filename.
    EXPECT_EQ(response->header("Content-Disposition"), R"(attachment; filename="say \"hi\".mp3")");
    EXPECT_EQ(response->header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(response->header("Content-Length"), "6");
    EXPECT_EQ(response->body, "quoted");
}

TEST_F(TransferRoutesTest, MakesTopLevelFoldersFromJsonBodies)
{
    struct Row {
        QByteArray body;
        int status;
        QByteArray answer;
    };
    // The body must be a JSON object whose members are all strings, with name among them; other
    // string members are ignored. The name is sanitized like a transfer name, so a/b makes b and
    // Rock%20Pop makes Rock Pop. An existing file or folder of that name answers exists. A
    // 300-character name is invalid.
    const std::vector<Row> table {
        { "not json", 400, "bad request" },
        { R"(["name"])", 400, "bad request" },
        { R"("Rock")", 400, "bad request" },
        { R"({"name":5})", 400, "bad request" },
        { R"({"name":"Pop","count":1})", 400, "bad request" },
        { R"({"name":"Pop","nested":{}})", 400, "bad request" },
        { R"({"other":"Pop"})", 400, "bad request" },
        { "{\"name\":\"\xFF\"}", 400, "bad request" },
        { R"({"name":""})", 400, "invalid name" },
        { R"({"name":".."})", 400, "invalid name" },
        { R"({"name":"a/"})", 400, "invalid name" },
        { R"({"name":"x%00y"})", 400, "invalid name" },
        { R"({"name":"x\u0000y"})", 400, "invalid name" },
        { R"({"name":"Rock%20Pop"})", 200, "created" },
        { R"({"name":"a/b"})", 200, "created" },
        { R"({"name":"New","comment":"ignored"})", 200, "created" },
        { R"({"name":"B.mp3"})", 200, "exists" },
        { R"({"name":"Rock"})", 200, "exists" },
        { R"({"name":"New"})", 200, "exists" },
        { R"({"name":")" + QByteArray(300, 'x') + R"("})", 400, "invalid name" },
    };
    for (const Row& row : table) {
        // ?folder=Rock is sent every time, yet the folders are made at the base.
        const auto response = send("POST", "/mkdir?folder=Rock", { { "Content-Type", "application/json" } }, row.body);
        ASSERT_TRUE(response) << row.body.constData();
        EXPECT_EQ(response->status, row.status) << row.body.constData();
        EXPECT_EQ(response->body, row.answer) << row.body.constData();
    }
    EXPECT_TRUE(QFileInfo(base + u"/Rock Pop"_qs).isDir());
    EXPECT_TRUE(QFileInfo(base + u"/b"_qs).isDir());
    EXPECT_TRUE(QFileInfo(base + u"/New"_qs).isDir());
    EXPECT_EQ(entries(u"Rock"_qs), QStringList { u"r.flac"_qs }) << "always at the top level";
    EXPECT_EQ(read(u"B.mp3"_qs), "BBB");
}

TEST_F(TransferRoutesTest, UploadStoresAcceptedPartsAndReportsTheFirstRejected)
{
    write(u"one.mp3"_qs, "old one");
    // notes.txt is the first part refused, so its 415 is the answer; later parts are still
    // handled, as up.FLAC shows, and no other refused part leaves a file.
    const auto response = upload("/upload",
        { { "one.mp3", "new one" }, { "notes.txt", "text" }, { "../up.FLAC", "fLaC" }, { std::nullopt, "field" },
            { "", "empty name" }, { "x.html%00.mp3", "<script>" }, { "a%0D%0Ab.mp3", "crlf" } });
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 415);
    EXPECT_EQ(response->body, "unsupported file type");
    // An accepted part replaces the existing file of its name.
    EXPECT_EQ(read(u"one.mp3"_qs), "new one");
    EXPECT_EQ(read(u"up.FLAC"_qs), "fLaC");
    EXPECT_EQ(entries(),
        QStringList({ u".hidden.mp3"_qs, u".secret"_qs, u"B.mp3"_qs, u"Jazz"_qs, u"Rock"_qs, u"a.mp3"_qs,
            u"notes.txt"_qs, u"one.mp3"_qs, u"up.FLAC"_qs, u"x.html"_qs }));
    EXPECT_EQ(read(u"x.html"_qs), "<script>");
    // An upload's end is reported even when it answers with an error.
    EXPECT_TRUE(waitForUploadsEnded(1));
}

TEST_F(TransferRoutesTest, UploadRefusesNamesThatHideOrMisleadAndKeepsTheOthersComposed)
{
    const QStringList before = entries();
    for (const SongNameCase& c : songNameCases()) {
        SCOPED_TRACE(c.situation.toStdString());
        // Escaped, as a browser escapes what a header cannot carry.
        const auto response = upload("/upload", { { QUrl::toPercentEncoding(c.name), "song" } });
        ASSERT_TRUE(response);
        // A refused name answers 400 and leaves the folder as it was.
        if (!c.stored) {
            EXPECT_EQ(response->status, 400);
            EXPECT_EQ(entries(), before);
            continue;
        }
        EXPECT_EQ(response->status, 200);
        EXPECT_EQ(read(*c.stored), "song");
        EXPECT_EQ(entries().size(), before.size() + 1);
        // Removed so the next case starts from the same entries.
        ASSERT_TRUE(QFile::remove(base + u'/' + *c.stored));
    }

    const auto hidden = upload("/upload", { { ".hidden.mp3", "new" } });
    ASSERT_TRUE(hidden);
    // A hidden name is refused with its reason, and the existing hidden file keeps its contents.
    EXPECT_EQ(hidden->body, "a file name cannot begin with \".\"");
    EXPECT_EQ(read(u".hidden.mp3"_qs), "h");
    // A name already there in decomposed form is the same name.
    write(u"Cafe\u0301.mp3"_qs, "old");
    // The precomposed é, sent as its UTF-8 bytes.
    const auto composed = upload("/upload", { { "Caf\xC3\xA9.mp3", "new" } });
    ASSERT_TRUE(composed);
    EXPECT_EQ(composed->status, 200);
    // An upload overwrites the decomposed file under its existing name, where the local import
    // keeps it.
    EXPECT_EQ(read(u"Cafe\u0301.mp3"_qs), "new");
    EXPECT_FALSE(QFile::exists(base + u"/Caf\u00E9.mp3"_qs));
}

TEST_F(TransferRoutesTest, PartsOfOneNameLeaveTheLastAndNoStagingFile)
{
    QList<MultipartTestPart> parts;
    // Fifty parts named same.mp3, then another name, then same.mp3 again: each replaces the one
    // before, so "last" remains, and no staging file named with .upload- is left.
    for (int i = 0; i < 50; ++i)
        parts.append(MultipartTestPart { "same.mp3", "part " + QByteArray::number(i) });
    parts.append(MultipartTestPart { "other.mp3", "other" });
    parts.append(MultipartTestPart { "same.mp3", "last" });
    const auto response = upload("/upload", parts);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(read(u"same.mp3"_qs), "last");
    EXPECT_EQ(read(u"other.mp3"_qs), "other");
    EXPECT_EQ(entries().filter(u".upload-"_qs), QStringList());
}

TEST_F(TransferRoutesTest, UploadAnswersOkOnlyWhenEveryPartIsStored)
{
    struct Row {
        const char* situation;
        QByteArray target;
        QList<MultipartTestPart> parts;
        int status;
        QByteArray answer;
    };
    // An empty part is stored as an empty file, and sub/n2.m4a keeps only its last component,
    // landing at the base. A folder parameter must name an existing folder and is never created.
    // Names over the length limit answer 400, and a name held by a folder answers 409.
    const std::vector<Row> table {
        { "all accepted", "/upload", { { "n1.mp3", "1" }, { "sub/n2.m4a", "2" }, { "e.wav", "" } }, 200, "OK" },
        { "into a folder", "/upload?folder=Rock", { { "in.aac", "rock" } }, 200, "OK" },
        { "folder named through .. ends at the base", "/upload?folder=..", { { "dots.mp3", "d" } }, 200, "OK" },
        { "missing folder", "/upload?folder=Nope", { { "lost.mp3", "x" } }, 404, "folder not found" },
        { "folder that is a file", "/upload?folder=B.mp3", { { "lost.mp3", "x" } }, 404, "folder not found" },
        { "name without a file name", "/upload", { { std::nullopt, "x" } }, 400, "invalid file name" },
        { "name with a line break", "/upload", { { "a%0Ab.mp3", "x" } }, 400, "invalid file name" },
        { "no parts at all", "/upload", {}, 400, "no file" },
        { "name too long to store", "/upload", { { QByteArray(300, 'n') + ".mp3", "x" } }, 400, "name too long" },
        { "folder name too long", "/upload?folder=" + QByteArray(300, 'f'), { { "lost.mp3", "x" } }, 400,
            "name too long" },
        { "name of a folder", "/upload", { { "Live.mp3", "x" } }, 409, "a folder has that name" },
    };
    // Live.mp3 is made a folder so the last row's upload collides with it.
    ASSERT_TRUE(QDir(base).mkdir(u"Live.mp3"_qs));
    for (const Row& row : table) {
        const auto response = upload(row.target, row.parts);
        ASSERT_TRUE(response) << row.situation;
        EXPECT_EQ(response->status, row.status) << row.situation;
        EXPECT_EQ(response->body, row.answer) << row.situation;
    }
    EXPECT_EQ(read(u"n1.mp3"_qs), "1");
    EXPECT_EQ(read(u"n2.m4a"_qs), "2");
    EXPECT_EQ(read(u"e.wav"_qs), "");
    EXPECT_EQ(read(u"Rock/in.aac"_qs), "rock");
    EXPECT_EQ(read(u"dots.mp3"_qs), "d");
    EXPECT_FALSE(QFileInfo::exists(base + u"/Nope"_qs)) << "the target folder is never created";
    EXPECT_FALSE(entries().contains(u"lost.mp3"_qs));
    // A body that is not multipart is answered as holding no file.
    const auto notMultipart = send("POST", "/upload", { { "Content-Type", "audio/mpeg" } }, "ID3");
    ASSERT_TRUE(notMultipart);
    EXPECT_EQ(notMultipart->status, 400);
    EXPECT_EQ(notMultipart->body, "no file");
}

TEST_F(TransferRoutesTest, BrokenUploadLeavesTheOldSongAndNoPartialFile)
{
    write(u"keep.mp3"_qs, "old song");
    const QStringList before = entries();
    RawHttpConnection connection(server.port());
    const QByteArray body = multipartBody({ { "keep.mp3", QByteArray(2 * 1024 * 1024, 'n') } });
    // Sends only the first 1 MiB of a 2 MiB part, so the upload is cut off midway.
    ASSERT_TRUE(
        connection.send(rawHttpRequest("POST", "/upload", { multipartContentType() }, body).first(1024 * 1024)));
    // The part is on its way once a hidden temporary file has appeared.
    for (int i = 0; i < 2000 && entries() == before; ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_NE(entries(), before);
    connection.abort();
    // The end is reported even when the client drops the upload, and only then is the folder
    // checked.
    ASSERT_TRUE(waitForUploadsEnded(1));
    EXPECT_EQ(read(u"keep.mp3"_qs), "old song");
    EXPECT_EQ(entries(), before);
}

TEST_F(TransferRoutesTest, CutShortBodyLeavesTheOldSong)
{
    write(u"keep.mp3"_qs, "old song");
    // Cutting the last ten bytes leaves the body short of its end.
    const QByteArray body = multipartBody({ { "keep.mp3", "new song" } }).chopped(10);
    const auto response = send("POST", "/upload", { multipartContentType() }, body);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 400);
    EXPECT_EQ(response->body, "incomplete upload");
    EXPECT_EQ(read(u"keep.mp3"_qs), "old song");
    EXPECT_FALSE(entries().join(u' ').contains(u".upload-"_qs));
}

TEST_F(TransferRoutesTest, RequestThatNeverEndsStoresNothing)
{
    // Each part arrives whole, up to its closing delimiter, but the request around it does not.
    const QByteArray body = multipartBody({ { "keep.mp3", "new song" }, { "fresh.mp3", "fresh" } });
    // Connection: close, and no framing yet; each row adds its own.
    const QByteArray head = "POST /upload HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: "
        + multipartContentType().value + "\r\n";
    // The whole body as one chunk, its size in hex, without the final zero-length chunk.
    const QByteArray chunked
        = head + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n";
    struct Row {
        const char* situation;
        QByteArray request;
        // The client then stops sending, or keeps the connection open and sends nothing more.
        bool finishSending;
        // 0: the connection closes without an answer.
        int status;
        bool stored;
    };
    // With a Content-Length 100 bytes beyond the body, the server waits for the rest. Whether the
    // client half-closes or goes quiet, the connection closes with no answer and nothing is
    // stored, even though each part arrived whole. Only the row sending the final zero chunk
    // completes the request, storing both files and answering 200.
    const std::vector<Row> table {
        { "length beyond what was sent",
            head + "Content-Length: " + QByteArray::number(body.size() + 100) + "\r\n\r\n" + body, true, 0, false },
        { "length beyond what was sent, client goes quiet",
            head + "Content-Length: " + QByteArray::number(body.size() + 100) + "\r\n\r\n" + body, false, 0, false },
        { "broken chunk after the parts", chunked + "zz\r\n", false, 400, false },
        { "chunks without their end", chunked, true, 0, false },
        { "chunks with their end", chunked + "0\r\n\r\n", false, 200, true },
    };
    int uploads = 0;
    for (const Row& row : table) {
        write(u"keep.mp3"_qs, "old song");
        QFile::remove(base + u"/fresh.mp3"_qs);
        const QStringList before = entries();
        {
            RawHttpConnection connection(server.port(), 3s);
            ASSERT_TRUE(connection.send(row.request)) << row.situation;
            if (row.finishSending)
                connection.finishSending();
            // Empty when the connection stays open past the three-second limit, which counts as a
            // failure.
            const auto answer = connection.receiveUntilClosed();
            if (!answer)
                ADD_FAILURE() << row.situation << ": the server kept the connection";
            else if (row.status == 0)
                EXPECT_EQ(*answer, "") << row.situation;
            else
                EXPECT_TRUE(answer->startsWith("HTTP/1.1 " + QByteArray::number(row.status))) << row.situation;
        }
        // Every row ends an upload, stored or not, so the count rises by one per row.
        ASSERT_TRUE(waitForUploadsEnded(++uploads)) << row.situation;
        EXPECT_EQ(read(u"keep.mp3"_qs), row.stored ? "new song" : "old song") << row.situation;
        EXPECT_EQ(read(u"fresh.mp3"_qs), row.stored ? "fresh" : "<missing>") << row.situation;
        {
            // lastStored is written on a request thread, so it is read under the lock.
            std::lock_guard lock(mutex);
            EXPECT_EQ(lastStored,
                row.stored ? QStringList({ base + u"/keep.mp3"_qs, base + u"/fresh.mp3"_qs }) : QStringList())
                << row.situation << ": the upload tells what it stored";
        }
        if (!row.stored) {
            EXPECT_EQ(entries(), before) << row.situation << ": no file is left behind";
        }
    }
}

TEST_F(TransferRoutesTest, FailedWriteLeavesTheOldSongAndStoresTheRest)
{
    // A file size limit makes writes fail part way, as a full disk would.
    write(u"keep.mp3"_qs, "old song");
    // Ignoring SIGXFSZ makes a write past the limit fail with an error rather than end the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous {};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    // 64 KiB for this process, well below the 1 MiB part; both settings are restored before any
    // check that could return early.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The second part fits under the limit and is stored even after the first fails.
    const auto response = upload("/upload", { { "keep.mp3", QByteArray(1024 * 1024, 'n') }, { "small.mp3", "fits" } });
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 500);
    EXPECT_EQ(response->body, "write failed");
    EXPECT_EQ(read(u"keep.mp3"_qs), "old song");
    EXPECT_EQ(read(u"small.mp3"_qs), "fits");
    EXPECT_FALSE(entries().join(u' ').contains(u".upload-"_qs));
}

TEST_F(TransferRoutesTest, RefusesPostsFromOtherOrigins)
{
    const QByteArray folder = R"({"name":"Evil"})";
    const QList<MultipartTestPart> parts { { "evil.mp3", "x" } };
    for (const char* origin : { "http://evil.example", "http://127.0.0.1.evil.example", "null", "https://127.0.0.1" }) {
        const auto made = send("POST", "/mkdir", { { "Origin", origin } }, folder);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->status, 403) << origin;
        EXPECT_EQ(made->body, "forbidden origin");
        const auto uploaded
            = send("POST", "/upload", { { "Origin", origin }, multipartContentType() }, multipartBody(parts));
        ASSERT_TRUE(uploaded);
        EXPECT_EQ(uploaded->status, 403) << origin;
    }
    EXPECT_FALSE(entries().contains(u"Evil"_qs));
    EXPECT_FALSE(entries().contains(u"evil.mp3"_qs));

    const auto listed = send("GET", "/list", { { "Origin", "http://evil.example" } });
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->status, 200) << "only posts are refused";

    const auto sameOrigin = send("POST", "/mkdir", { { "Origin", "http://127.0.0.1" } }, R"({"name":"Mine"})");
    ASSERT_TRUE(sameOrigin);
    EXPECT_EQ(sameOrigin->body, "created");
    const auto noOrigin = upload("/upload", parts);
    ASSERT_TRUE(noOrigin);
    EXPECT_EQ(noOrigin->body, "OK");
}

TEST(TransferServerUnderSlowClients, ListsWhileManyClientsDribble)
{
    // Every connection the server takes is held by a client that sends a header line now and
    // then and never ends its request; they all come from 127.0.0.1, like the listing does.
    QTemporaryDir dir;
    ASSERT_TRUE(writeTestFile(dir.filePath(u"a.mp3"_qs), "aaaaa"));
    HttpServerSettings settings = impatientServerSettings(150ms);
    settings.connectionLimit = 24;
    // The per-client limit equals the total, so clients from one address may take every slot.
    settings.perClientConnectionLimit = settings.connectionLimit;
    HttpServer server(settings);
    addTransferRoutes(server, { dir.path(), extensions, {} });
    ASSERT_TRUE(server.start(QHostAddress::LocalHost, 0));
    std::vector<std::unique_ptr<RawHttpConnection>> dribblers;
    for (unsigned i = 0; i < settings.connectionLimit; ++i) {
        dribblers.push_back(std::make_unique<RawHttpConnection>(server.port()));
        ASSERT_TRUE(dribblers.back()->send("GET /list HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }

    const auto start = std::chrono::steady_clock::now();
    std::optional<RawHttpResponse> listed;
    while (!listed && std::chrono::steady_clock::now() - start < 3s) {
        // Each pass keeps every dribbler sending before trying the listing again, about 20 ms
        // apart.
        for (const auto& dribbler : dribblers)
            dribbler->send("X-Slow: 1\r\n");
        listed = rawHttpExchange(server.port(), rawHttpRequest("GET", "/list"));
        if (!listed)
            std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(listed) << "the dribbling clients kept the server";
    EXPECT_EQ(listed->status, 200);
    EXPECT_EQ(listed->body, R"({"files":[{"name":"a.mp3","size":5}],"folders":[]})");
    const auto allEnded = [&] {
        return std::all_of(dribblers.begin(), dribblers.end(), [](const auto& d) { return d->closedByServer(); });
    };
    // After the listing, every dribbler must be closed by the server within the same three
    // seconds.
    while (!allEnded() && std::chrono::steady_clock::now() - start < 3s)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(allEnded());
}

TEST_F(TransferRoutesTest, ServesUploadsSideBySide)
{
    std::vector<std::thread> clients;
    // Atomic, since the client threads count into it concurrently.
    std::atomic<int> stored = 0;
    for (int i = 0; i < 8; ++i) {
        // Eight clients upload 512 KiB each at the same time from their own threads; each file
        // must hold only its client's letter, a for client 0 up to h for client 7.
        clients.emplace_back([&, i] {
            const QByteArray name = "c" + QByteArray::number(i) + ".mp3";
            const auto response = upload("/upload", { { name, QByteArray(512 * 1024, char('a' + i)) } });
            if (response && response->body == "OK")
                ++stored;
        });
    }
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(stored, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(read(u"c%1.mp3"_qs.arg(i)), QByteArray(512 * 1024, char('a' + i)));
}

} // namespace
