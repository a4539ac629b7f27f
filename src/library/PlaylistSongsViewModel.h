#pragma once

#include "library/StoredSongsViewModel.h"
#include "platform/core/BackgroundTasks.h"
#include "store/PlaylistsModel.h"
#include "store/songInfoModel.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One playlist's songs found in the store, playing under the playlist's name. It also holds the
// song whose removal awaits the screen's confirmation.
class PlaylistSongsViewModel : public StoredSongsViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant playlist READ playlistValue WRITE setPlaylistValue NOTIFY playlistChanged)
    Q_PROPERTY(QString playlistName READ playlistName NOTIFY playlistChanged)
    Q_PROPERTY(bool hasRemoveTarget READ hasRemoveTarget NOTIFY removeTargetChanged)
    Q_PROPERTY(QString removeMessage READ removeMessage NOTIFY removeTargetChanged)
public:
    explicit PlaylistSongsViewModel(QObject* parent = nullptr);
    PlaylistSongsViewModel(PlaylistsModel playlist, BackgroundRunner runner, QObject* parent = nullptr);

    void setPlaylist(const PlaylistsModel& playlist);
    [[nodiscard]] const PlaylistsModel& playlist() const { return playlist_; }
    // From QML: a PlaylistsModel value, as the Playlists screen's rows hand it on.
    [[nodiscard]] QVariant playlistValue() const { return QVariant::fromValue(playlist_); }
    void setPlaylistValue(const QVariant& playlist);
    // The title of the screen and of the queue it plays; empty without a name.
    [[nodiscard]] QString playlistName() const { return playlist_.name.value_or(QString()); }

    // The playlist songs screen loads each time it appears: when it is pushed, when the Playlists
    // tab is selected again with it on top. A sheet or alert closing over it is no appearance.
    Q_INVOKABLE void load();
    void remove(const songInfoModel& song);

    // The row swipe's "Remove" asks first; "Yes" removes, any other answer only forgets.
    Q_INVOKABLE void askRemove(const QString& songLink);
    Q_INVOKABLE void answerRemove(bool yes);
    [[nodiscard]] bool hasRemoveTarget() const { return removeTarget_.has_value(); }
    [[nodiscard]] QString removeMessage() const;

signals:
    void playlistChanged();
    void removeTargetChanged();

private:
    PlaylistsModel playlist_;
    std::optional<songInfoModel> removeTarget_;
};
