/*
 * Writes each line either to an installed sink or to standard output with a newline and a flush.
 * One mutex guards both paths, so a print cannot race a sink swap.
 */
#include "platform/core/Console.h"

#include <QMutex>

#include <cstdio>

namespace {
QMutex mutex;
std::function<void(const QString&)> sink;
} // namespace

namespace Console {
void print(const QString& line)
{
    QMutexLocker lock(&mutex);
    if (sink) {
        sink(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void setSink(std::function<void(const QString&)> newSink)
{
    QMutexLocker lock(&mutex);
    sink = std::move(newSink);
}
} // namespace Console
