#pragma once

#include "store/songInfoModel.h"

#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <utility>

// The song store's folder scans. Every song list of the app is built from these; they touch
// only the file system and may run on any thread.

// The ten accepted local audio extensions, lower case.
[[nodiscard]] const QSet<QString>& supportedAudioExtensions();
// Whether an entry counts as a song: not a folder, and an accepted extension by its lower case.
[[nodiscard]] bool isAudioFileEntry(const QFileInfo& entry);
// Whether an entry is a folder the lists show: not hidden by a leading dot.
[[nodiscard]] bool isVisibleFolderEntry(const QFileInfo& entry);

// Entries directly inside a folder, hidden ones skipped, in the file system's order.
[[nodiscard]] QList<QFileInfo> directoryContents(const QString& folder);
// The songs directly inside a folder, one record per file, in file-name order.
[[nodiscard]] QList<songInfoModel> songsInFolder(const QString& folder);
// The visible folders directly inside a folder, in the order of the system's file browser.
[[nodiscard]] QStringList subfolderURLs(const QString& folder);
[[nodiscard]] qint64 audioFileCount(const QString& folder);
// Every song file at any depth, hidden entries and hidden folders skipped.
[[nodiscard]] QStringList allAudioFileURLs(const QString& folder);
[[nodiscard]] QList<songInfoModel> allSongs(const QString& folder);

// The order of the system's file browser: letter case ignored, runs of digits by their value.
[[nodiscard]] bool localizedStandardLess(const QString& a, const QString& b);
// Plain text order: code points after canonical normalisation, case-sensitive, locale-free.
[[nodiscard]] bool plainTextLess(const QString& a, const QString& b);
// What plain text order compares: the text after canonical normalisation, by code points.
class PlainTextKey {
public:
    explicit PlainTextKey(const QString& text);
    [[nodiscard]] bool operator<(const PlainTextKey& other) const;

private:
    QString text_;
    bool beyondU_FFFF_;
};
// Code point order: UTF-16 order but for characters beyond U+FFFF, which go after all others.
[[nodiscard]] bool codePointLess(QStringView a, QStringView b);

// Stable, by `textOf(item)` in plain text order, ascending or descending. Each item's key is made
// once rather than at every comparison: lists of thousands of songs sort in a fraction of the time.
template <typename T, typename TextOf> void stableSortByPlainText(QList<T>& items, TextOf textOf, bool ascending = true)
{
    QList<std::pair<PlainTextKey, qsizetype>> keys;
    keys.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.append({ PlainTextKey(textOf(items.at(i))), i });
    std::stable_sort(keys.begin(), keys.end(),
        [ascending](const auto& a, const auto& b) { return ascending ? a.first < b.first : b.first < a.first; });
    // A list already in order stays as it is, still sharing its items with any list it was copied from.
    bool inOrder = true;
    for (qsizetype i = 0; i < keys.size() && inOrder; ++i)
        inOrder = keys[i].second == i;
    if (inOrder)
        return;
    QList<T> sorted;
    sorted.reserve(items.size());
    for (const auto& key : keys)
        sorted.append(std::move(items[key.second]));
    items = std::move(sorted);
}

// Stable, ascending by file name in plain text order.
void sortSongsByTitle(QList<songInfoModel>& songs);
