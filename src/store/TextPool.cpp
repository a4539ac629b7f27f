#include "store/TextPool.h"

QString TextPool::intern(const QString& text)
{
    QMutexLocker lock(&mutex_);
    return *texts_.insert(text);
}

void TextPool::clear()
{
    QMutexLocker lock(&mutex_);
    texts_.clear();
}
