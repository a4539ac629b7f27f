#pragma once

#include <QMutex>
#include <QSet>
#include <QString>

// Equal texts held once. The song records repeat the same artists, albums, genres, lengths and
// sizes thousands of times; each repeat, kept as it was made, would hold a copy of its own. Any
// thread.
class TextPool {
public:
    // `text`, sharing the storage of the first equal text the pool was given. The pool holds a copy
    // of its own, made on the calling thread: the text given may sit among the short-lived
    // allocations of a burst of work (a file's decoding), whose memory it would keep from going
    // back to the system.
    [[nodiscard]] QString intern(const QString& text);
    void clear();

private:
    QMutex mutex_;
    QSet<QString> texts_;
};
