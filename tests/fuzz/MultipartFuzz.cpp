// Multipart bodies fed whole and split in two at a point the input chooses: both ways must give
// the same parts, and a part's bytes only ever arrive while it is open.
#include "platform/net/MultipartParser.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {
void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

class Recorder final : public HttpPartReceiver {
public:
    void partBegan(const HttpPart& part) override
    {
        require(!open);
        open = true;
        events.append("part " + part.fileName.value_or("-"));
        events.append(QByteArray());
    }
    void partData(const char* data, qsizetype size) override
    {
        require(open && size > 0);
        events.back().append(data, size);
    }
    void partEnded() override
    {
        require(open);
        open = false;
        events.append("end");
    }

    QList<QByteArray> events;
    bool open = false;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const char* body = reinterpret_cast<const char*>(data) + 1;
    const qsizetype length = qsizetype(size) - 1;
    const qsizetype cut = length == 0 ? 0 : data[0] % (length + 1);

    Recorder whole;
    MultipartParser wholeParser("XyZ", whole);
    wholeParser.feed(body, length);
    const bool wholeComplete = wholeParser.finish();

    Recorder split;
    MultipartParser splitParser("XyZ", split);
    splitParser.feed(body, cut);
    splitParser.feed(body + cut, length - cut);
    require(splitParser.finish() == wholeComplete);
    require(split.events == whole.events);

    qsizetype received = 0;
    for (const QByteArray& event : whole.events)
        received += event.size();
    require(received <= length * 2);
    return 0;
}
