#pragma once

#include <QMutex>
#include <QSet>
#include <QString>

// Equal texts held once. The song records repeat the same artists, albums, genres, lengths and
// sizes thousands of times; each repeat, kept as it was made, would hold a copy of its own. Any
// thread.
class TextPool {
public:
    // `text`, sharing the storage of the first equal text the pool was given.
    [[nodiscard]] QString intern(const QString& text);
    void clear();

private:
    QMutex mutex_;
    QSet<QString> texts_;
};
