#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// Writes `bytes` to `path`, making its folders first; false when the file cannot be written.
inline bool writeTestFile(const QString& path, const QByteArray& bytes = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bytes of the file at `path`, or "<missing>" when it cannot be read, so that no expected
// contents match a file that is not there.
inline QByteArray readTestFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every entry under `folder` at any depth, hidden ones included, as "<relative path>: <what it is>":
// a file's size and a digest of its bytes, where a link points, "folder", or "other" for anything
// else (a pipe, a socket), which is never opened. In path order.
inline QStringList treeContents(const QString& folder)
{
    QStringList contents;
    QDirIterator entries(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        QString what = QStringLiteral("other");
        if (entry.isSymLink()) {
            what = QStringLiteral("link to ") + entry.symLinkTarget();
        } else if (entry.isDir()) {
            what = QStringLiteral("folder");
        } else if (entry.isFile()) {
            QFile file(entry.filePath());
            what = file.open(QIODevice::ReadOnly) ? QString::number(file.size()) + QStringLiteral(" bytes ")
                    + QString::fromLatin1(
                        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().left(16))
                                                  : QStringLiteral("unreadable");
        }
        contents.append(QDir(folder).relativeFilePath(entry.filePath()) + QStringLiteral(": ") + what);
    }
    contents.sort();
    return contents;
}
