#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVariantList>

// The navigation value that opens a folder screen.
struct FolderRoute {
    Q_GADGET
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
public:
    QString path;
    QString name;

    friend bool operator==(const FolderRoute&, const FolderRoute&) = default;
};

inline size_t qHash(const FolderRoute& r, size_t seed = 0)
{
    return qHashMulti(seed, r.path, r.name);
}

// One sub-folder row: its path is its identity.
struct FolderEntry {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(qint64 songCount MEMBER songCount CONSTANT)
    Q_PROPERTY(qint64 subfolderCount MEMBER subfolderCount CONSTANT)
    Q_PROPERTY(QString subtitle READ folderSubtitle CONSTANT)
    Q_PROPERTY(FolderRoute route READ route CONSTANT)
public:
    QString id;
    QString name;
    QString path;
    qint64 songCount = 0;
    qint64 subfolderCount = 0;

    // "2 songs · 1 folder", "3 folders", "1 song", or "Empty".
    [[nodiscard]] QString folderSubtitle() const;
    // What the row's navigation link pushes.
    [[nodiscard]] FolderRoute route() const { return { path, name }; }
    // The row for the folder at `path`, with its counts read from disk.
    [[nodiscard]] static FolderEntry scanned(const QString& path);
    // The rows of the visible folders directly inside `folder`, in the file browser's order.
    [[nodiscard]] static QList<FolderEntry> subfoldersOf(const QString& folder);
    // Rows as QML reads a list of them.
    [[nodiscard]] static QVariantList variants(const QList<FolderEntry>& entries);

    friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};

inline size_t qHash(const FolderEntry& e, size_t seed = 0)
{
    return qHashMulti(seed, e.id, e.name, e.path, e.songCount, e.subfolderCount);
}
