#pragma once

#include "library/FolderEntry.h"
#include "library/SongListActions.h"
#include "library/SongListModel.h"
#include "platform/core/BackgroundTasks.h"
#include "store/songInfoModel.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

// The Songs tab's lists: every song (All Songs) or the root of the store with its folders
// (File System), with search and sort. Loads scan off the main thread; only the newest publishes.
// The lists the screen shows are kept filtered and sorted as the search and sort settings change:
// over positions in the lists, never copies of the records, from one sorted order per sort key
// made on its first use after a load.
class SongsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SongListActions* actions READ actions CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString sortField READ sortField WRITE setSortField NOTIFY sortFieldChanged)
    Q_PROPERTY(bool ascending READ ascending WRITE setAscending NOTIFY ascendingChanged)
    Q_PROPERTY(ViewMode viewMode READ viewMode WRITE setViewMode NOTIFY viewModeChanged)
    Q_PROPERTY(QStringList filterOptions READ filterOptions CONSTANT)
    Q_PROPERTY(QStringList viewModeTexts READ viewModeTexts CONSTANT)
    Q_PROPERTY(SongListModel* shownSongs READ shownSongs CONSTANT)
    Q_PROPERTY(SongListModel* shownRootSongs READ shownRootSongs CONSTANT)
    Q_PROPERTY(QVariantList shownFolders READ shownFolders NOTIFY shownListsChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)
public:
    enum class ViewMode { allSongs, fileSystem };
    Q_ENUM(ViewMode)

    explicit SongsViewModel(QObject* parent = nullptr);
    SongsViewModel(BackgroundRunner runner, QObject* parent = nullptr);

    // "All Songs" and "File System"; any other text gives none.
    [[nodiscard]] static QString viewModeText(ViewMode mode);
    [[nodiscard]] static std::optional<ViewMode> viewModeFromText(const QString& text);
    [[nodiscard]] static const QStringList& bundledStarterSongs();

    // The Songs screen loads each time it appears: when the Songs tab is selected, and when the
    // screen is back on top of its navigation stack. A sheet or an alert closing over it is no
    // appearance (NavigationPage.shown).
    Q_INVOKABLE void load();
    [[nodiscard]] SongListActions* actions() { return &actions_; }
    void seedStarterSongs(const QString& transferFolder);
    // The screen's view picker: ends selection mode and loads the new mode's lists.
    Q_INVOKABLE void changeViewMode(ViewMode mode);

    [[nodiscard]] const QList<songInfoModel>& songs() const { return songs_; }
    [[nodiscard]] const QList<songInfoModel>& rootSongs() const { return rootSongs_; }
    [[nodiscard]] const QList<FolderEntry>& folders() const { return folders_; }
    [[nodiscard]] qint64 loadToken() const { return loadToken_; }

    [[nodiscard]] QList<songInfoModel> filteredSongs() const;
    [[nodiscard]] QList<FolderEntry> filteredFolders() const;
    [[nodiscard]] QList<songInfoModel> filteredRootSongs() const;
    [[nodiscard]] bool isOrderedBefore(const songInfoModel& a, const songInfoModel& b) const;
    [[nodiscard]] QString detailText(const songInfoModel& song) const;

    [[nodiscard]] bool isLoading() const { return isLoading_; }
    [[nodiscard]] QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    [[nodiscard]] QString sortField() const { return sortField_; }
    void setSortField(const QString& field);
    [[nodiscard]] bool ascending() const { return ascending_; }
    void setAscending(bool ascending);
    [[nodiscard]] ViewMode viewMode() const { return viewMode_; }
    void setViewMode(ViewMode mode);
    [[nodiscard]] QStringList filterOptions() const;
    [[nodiscard]] QStringList viewModeTexts() const;

    // All Songs: filteredSongs, with the sort field's detail as subtitle. File System:
    // filteredRootSongs and filteredFolders. Both song lists play under "Songs".
    [[nodiscard]] SongListModel* shownSongs() { return &shownSongs_; }
    [[nodiscard]] SongListModel* shownRootSongs() { return &shownRootSongs_; }
    [[nodiscard]] QVariantList shownFolders() const;
    // The text in place of the current mode's empty lists; empty while they show something.
    [[nodiscard]] QString emptyText() const;

signals:
    void listsChanged();
    void isLoadingChanged();
    void searchTextChanged();
    void sortFieldChanged();
    void ascendingChanged();
    void viewModeChanged();
    void shownListsChanged();
    void emptyTextChanged();

private:
    enum class SortKey { name, title, date, album, artist, genre };
    // The songs of a sort key in ascending order, and where each run of equal keys starts.
    struct Order {
        QList<qsizetype> positions;
        QList<bool> startsRun;
    };

    // The songs a delete removed from the disk leave the lists where they are shown, row by row.
    // During a load, and in File System mode, whose folders they may have emptied, the lists load
    // again instead.
    void forget(const QList<songInfoModel>& gone);
    void setLoading(bool loading);
    void refreshShownLists(bool subtitlesChanged);
    [[nodiscard]] SortKey sortKey() const;
    [[nodiscard]] const Order& ascendingOrder(SortKey key) const;
    // Positions in songs_ of filteredSongs, and in rootSongs_ of filteredRootSongs.
    [[nodiscard]] QList<qsizetype> filteredSongPositions() const;
    [[nodiscard]] QList<qsizetype> filteredRootSongPositions() const;

    BackgroundRunner runner_;
    QList<songInfoModel> songs_;
    QList<songInfoModel> rootSongs_;
    QList<FolderEntry> folders_;
    bool isLoading_ = false;
    QString searchText_;
    QString sortField_ = QStringLiteral("Name");
    bool ascending_ = true;
    ViewMode viewMode_ = ViewMode::allSongs;
    qint64 loadToken_ = 0;
    mutable std::array<std::optional<Order>, 6> ascendingOrders_;
    SongListActions actions_ { [this] { return songs_; }, [this](const QList<songInfoModel>& gone) { forget(gone); },
        this, runner_ };
    SongListModel shownSongs_ { this, [this](const songInfoModel& song) { return detailText(song); } };
    SongListModel shownRootSongs_ { this };
};
