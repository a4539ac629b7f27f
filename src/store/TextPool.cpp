#include "store/TextPool.h"

#include "platform/core/FreedMemory.h"

QString TextPool::intern(const QString& text)
{
    QMutexLocker lock(&mutex_);
    // An equal text already held is returned as it is, so repeats share its storage; only a new
    // text is copied in.
    if (const auto held = texts_.constFind(text); held != texts_.cend())
        return *held;
    return *texts_.insert(freshCopy(text));
}

void TextPool::clear()
{
    QMutexLocker lock(&mutex_);
    texts_.clear();
}
