/*
 * Checks the streaming multipart/form-data parser against a table of bodies. Each body is fed
 * whole, byte by byte, and split at many pairs of points, and every run must give the same events
 * and the same result from finish(). Recorder turns the receiver callbacks into text lines so runs
 * can be compared. Separate tests cover a header block past its size limit and the static boundary
 * extraction from Content-Type values.
 */
#include "platform/net/MultipartParser.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Writes what it receives as lines: "part <file name or ->", "<bytes of the part>", "end".
// Consecutive data of one part is joined, so every way of splitting the body reads the same.
class Recorder final : public HttpPartReceiver {
public:
    // Adds the "part" line and then an empty entry for partData to append to. A part without a
    // file name shows as "-", while an empty file name shows as "part " with nothing after it.
    void partBegan(const HttpPart& part) override
    {
        events.append(QStringLiteral("part ") + (part.fileName ? QString::fromUtf8(*part.fileName) : u"-"_qs));
        events.append(QString());
    }
    void partData(const char* data, qsizetype size) override
    {
        // Data before any partBegan would leave no entry for events.back(), so this check catches
        // it first.
        EXPECT_FALSE(events.isEmpty());
        // A zero-length callback would vanish in the joined text, so it is flagged here.
        EXPECT_GT(size, 0);
        // Latin-1 maps each byte to one character, so binary bytes such as \x01 compare one to one
        // with the ASCII expectations.
        events.back() += QString::fromLatin1(data, size);
    }
    void partEnded() override { events.append(u"end"_qs); }

    QStringList events;
};

// Must match the "--XyZ" delimiters written into every case body.
constexpr const char* boundary = "XyZ";

// complete is what finish() must return; events are the Recorder lines expected for the whole
// body.
struct Case {
    const char* name;
    QByteArray body;
    bool complete;
    QStringList events;
};

// The pieces only break long bodies up for reading; the test chooses its own split points.
QByteArray join(std::initializer_list<const char*> lines)
{
    QByteArray body;
    for (const char* line : lines)
        body += line;
    return body;
}

const std::vector<Case>& cases()
{
    // An incomplete case still expects every event produced before the body stopped. A part cut
    // off mid-data gets no "end", and after a malformed delimiter nothing more is reported.
    static const std::vector<Case> all {
        { "one file",
            join({ "--XyZ\r\n", "Content-Disposition: form-data; name=\"file\"; filename=\"a.mp3\"\r\n\r\n",
                "ID3\x01\x02", "\r\n--XyZ--\r\n" }),
            true, { "part a.mp3", "ID3\x01\x02", "end" } },
        { "two parts, the first without a file name",
            join({ "--XyZ\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhello\r\n",
                "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"b.flac\"\r\n",
                "Content-Type: audio/flac\r\n\r\nfLaC\r\n--XyZ--" }),
            true, { "part -", "hello", "end", "part b.flac", "fLaC", "end" } },
        { "empty part", join({ "--XyZ\r\nContent-Disposition: form-data; filename=\"e.wav\"\r\n\r\n\r\n--XyZ--\r\n" }),
            true, { "part e.wav", "", "end" } },
        { "near misses of the delimiter are data",
            join({ "--XyZ\r\nContent-Disposition: form-data; filename=\"n.mp3\"\r\n\r\n",
                "a\r\n--XyYb\r\r\n--Xy\r\n-\r", "\r\n--XyZ--" }),
            true, { "part n.mp3", "a\r\n--XyYb\r\r\n--Xy\r\n-\r", "end" } },
        { "preamble, padding after the delimiter, epilogue",
            join({ "ignored preamble\r\n--XyZ  \t\r\nContent-Disposition: form-data; filename=\"p.mp3\"\r\n\r\n",
                "x\r\n--XyZ--\r\nignored epilogue --XyZ" }),
            true, { "part p.mp3", "x", "end" } },
        { "a part without headers", join({ "--XyZ\r\n\r\nraw\r\n--XyZ--" }), true, { "part -", "raw", "end" } },
        { "file name parameters",
            join({ "--XyZ\r\ncontent-disposition: form-data; FILENAME=\"semi;colon \\\".mp3\"; name=x\r\n\r\n",
                "1\r\n--XyZ\r\nContent-Disposition: form-data; filename=token.mp3 ; name=y\r\n\r\n",
                "2\r\n--XyZ\r\nContent-Disposition: form-data; filename*=UTF-8''star.mp3\r\n\r\n",
                "3\r\n--XyZ\r\nContent-Disposition: form-data; filename=\"\"\r\n\r\n4\r\n--XyZ--" }),
            true,
            { "part semi;colon \\", "1", "end", "part token.mp3", "2", "end", "part -", "3", "end", "part ", "4",
                "end" } },
        { "body ends inside a part",
            join({ "--XyZ\r\nContent-Disposition: form-data; filename=\"cut.mp3\"\r\n\r\npartial\r\n--Xy" }), false,
            { "part cut.mp3", "partial" } },
        { "body ends before the closing dashes", join({ "--XyZ\r\n\r\nall\r\n--XyZ" }), false,
            { "part -", "all", "end" } },
        { "garbage after a delimiter", join({ "--XyZ\r\n\r\none\r\n--XyZ!\r\n\r\ntwo\r\n--XyZ--" }), false,
            { "part -", "one", "end" } },
        { "no delimiter at all", join({ "just some bytes" }), false, {} },
        { "header block without end", join({ "--XyZ\r\n", "Content-Disposition: form-data" }), false, {} },
    };
    return all;
}

// Feeds the slices [0, cut1), [cut1, cut2) and so on, then the rest, so cuts must ascend and stay
// inside the body. With no cuts, the body is fed whole in one call.
QStringList parse(const QByteArray& body, const std::vector<qsizetype>& cuts, bool* complete)
{
    Recorder recorder;
    MultipartParser parser(boundary, recorder);
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        parser.feed(body.constData() + from, cut - from);
        from = cut;
    }
    parser.feed(body.constData() + from, body.size() - from);
    *complete = parser.finish();
    return recorder.events;
}

TEST(MultipartParser, ReadsEveryCaseAlikeHoweverTheBodyIsSplit)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        bool complete = false;
        EXPECT_EQ(parse(c.body, {}, &complete), c.events);
        EXPECT_EQ(complete, c.complete);

        // Cuts at 1 to size−1 feed a 5-byte body as five 1-byte calls, which puts every byte
        // boundary between two feeds.
        std::vector<qsizetype> everyByte;
        for (qsizetype i = 1; i < c.body.size(); ++i)
            everyByte.push_back(i);
        EXPECT_EQ(parse(c.body, everyByte, &complete), c.events) << "fed byte by byte";
        EXPECT_EQ(complete, c.complete);

        // Each first cut is paired with every third later cut, giving three slices per run. ASSERT
        // stops at the first mismatch, so one failure does not repeat for every split.
        for (qsizetype first = 1; first < c.body.size(); ++first) {
            for (qsizetype second = first + 1; second < c.body.size(); second += 3) {
                ASSERT_EQ(parse(c.body, { first, second }, &complete), c.events)
                    << "split at " << first << " and " << second;
                ASSERT_EQ(complete, c.complete);
            }
        }
    }
}

TEST(MultipartParser, HeaderBlockBeyondItsLimitFailsTheBody)
{
    Recorder recorder;
    MultipartParser parser(boundary, recorder);
    // A 20000-byte header line keeps the blank line that ends the headers out of reach within the
    // limit, so no part begins and finish() fails.
    const QByteArray body = "--XyZ\r\nX-Long: " + QByteArray(20000, 'a') + "\r\n\r\ndata\r\n--XyZ--";
    parser.feed(body.constData(), body.size());
    EXPECT_FALSE(parser.finish());
    EXPECT_TRUE(recorder.events.isEmpty());
}

TEST(MultipartParser, BoundaryComesOnlyFromFormDataContentTypes)
{
    // A boundary comes only from multipart/form-data. The type and the parameter name match in any
    // case, and a quoted value may hold a semicolon. An empty value or a carriage return gives
    // none.
    const std::vector<std::pair<const char*, std::optional<QByteArray>>> table {
        { "multipart/form-data; boundary=----WebKitFormBoundaryabc", "----WebKitFormBoundaryabc" },
        { "Multipart/Form-Data;boundary=\"quoted; value\"", "quoted; value" },
        { "multipart/form-data; charset=utf-8; Boundary=b", "b" },
        { "multipart/form-data", std::nullopt },
        { "multipart/form-data; boundary=", std::nullopt },
        { "multipart/form-data; boundary=\"\"", std::nullopt },
        { "multipart/mixed; boundary=b", std::nullopt },
        { "application/x-www-form-urlencoded", std::nullopt },
        { "application/json; boundary=b", std::nullopt },
        { "multipart/form-data; boundary=\"a\rb\"", std::nullopt },
    };
    for (const auto& [contentType, expected] : table)
        EXPECT_EQ(MultipartParser::boundary(contentType), expected) << contentType;
    // A 201-character boundary is too long and yields none.
    EXPECT_EQ(MultipartParser::boundary("multipart/form-data; boundary=" + QByteArray(201, 'b')), std::nullopt);
}

} // namespace
