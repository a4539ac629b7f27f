#include "platform/core/FreedMemory.h"

#include <malloc.h>

void returnFreedMemory()
{
    malloc_trim(0);
}

QString freshCopy(const QString& text)
{
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}
