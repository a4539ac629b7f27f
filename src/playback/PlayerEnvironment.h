#pragma once

#include "playback/SongQueue.h"
#include "store/songInfoModel.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class PlaybackEngine;
class QJSEngine;
class QQmlEngine;

// The playback state every screen shares, and the only way screens change playback. The truth
// stays in the engine: this object hands it the screens' requests and reads its state, told of
// each change by the engine's signals. Main thread only.
class PlayerEnvironment : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(bool isSongUnplayable READ isSongUnplayable NOTIFY isSongUnplayableChanged)
    Q_PROPERTY(bool isRepeat READ isRepeat NOTIFY isRepeatChanged)
    Q_PROPERTY(bool isShuffle READ isShuffle NOTIFY isShuffleChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY isFavoriteChanged)
    Q_PROPERTY(QVariant currentSong READ currentSongValue NOTIFY currentSongChanged)
    Q_PROPERTY(QVariantList queue READ queueValue NOTIFY queueChanged)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(QString playlistTitle READ playlistTitle NOTIFY playlistTitleChanged)
    Q_PROPERTY(bool isPlayerPresented READ isPlayerPresented WRITE setIsPlayerPresented NOTIFY isPlayerPresentedChanged)
public:
    // The app's instance, which its delegate installs at launch. Screens shown without the app
    // (in tests) share one over an engine of its own, made on first use.
    static PlayerEnvironment& shared();
    // Null puts the one without the app back.
    static void setShared(PlayerEnvironment* environment);
    static PlayerEnvironment* create(QQmlEngine*, QJSEngine*);

    // Not default-constructible, so that QML takes the shared instance from create() rather than
    // making its own.
    explicit PlayerEnvironment(PlaybackEngine& engine, QObject* parent = nullptr);

    [[nodiscard]] PlaybackEngine& engine() const { return engine_; }

    // The engine's own flag: the state never runs apart from what plays.
    [[nodiscard]] bool isPlaying() const;
    // The current song could not be opened: the engine's own flag too.
    [[nodiscard]] bool isSongUnplayable() const;
    [[nodiscard]] bool isRepeat() const;
    [[nodiscard]] bool isShuffle() const;
    [[nodiscard]] bool isFavorite() const { return isFavorite_; }
    [[nodiscard]] const std::optional<songInfoModel>& currentSong() const { return currentSong_; }
    // The engine's queue: in list order from a start until the player screen asks for the active
    // list, which shuffle puts in another order.
    [[nodiscard]] const SongQueue& queue() const;
    // The held player's; 0 without one.
    [[nodiscard]] double currentTime() const;
    [[nodiscard]] double duration() const;
    [[nodiscard]] QString playlistTitle() const;
    [[nodiscard]] bool isPlayerPresented() const { return isPlayerPresented_; }
    // Appearances of the player screen since its last interstitial.
    [[nodiscard]] qint64 adDisplayCount() const { return adDisplayCount_; }
    [[nodiscard]] QVariant currentSongValue() const;
    [[nodiscard]] QVariantList queueValue() const;

    void setIsFavorite(bool value);
    void setCurrentSong(const std::optional<songInfoModel>& song);
    void setIsPlayerPresented(bool value);
    void setAdDisplayCount(qint64 count) { adDisplayCount_ = count; }

    // Plays `songs` from `index` under `title`; does nothing for an empty list or an index
    // outside it. The queue shares `songs`; nothing is done per song before the player shows.
    void startQueue(const SongQueue& songs, const QString& title, qint64 index);
    Q_INVOKABLE void selectSong(qint64 position);
    Q_INVOKABLE void playSong(qint64 position);
    Q_INVOKABLE void playNext();
    Q_INVOKABLE void playPrevious();
    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void toggleShuffle();
    Q_INVOKABLE void toggleFavorite();
    // Called by the player screen each time it appears.
    Q_INVOKABLE void syncWithPlayer();
    void refreshCurrentSong();
    void refreshFavorite();
    void syncQueue();
    [[nodiscard]] qint64 activeCount() const;
    // Whether the engine holds an audio player; there is none before the first song and after
    // a song that could not be opened.
    [[nodiscard]] bool engineHasAudioPlayer() const;
    [[nodiscard]] std::optional<songInfoModel> songAt(qint64 position) const;

    void handleUpdateDownloadPlaybackTime();

signals:
    void isPlayingChanged();
    void isSongUnplayableChanged();
    void isRepeatChanged();
    void isShuffleChanged();
    void isFavoriteChanged();
    void currentSongChanged();
    void queueChanged();
    void currentTimeChanged();
    void durationChanged();
    void playlistTitleChanged();
    void isPlayerPresentedChanged();

private:
    // Shows the list order or the active list, and tells the screens when that is not `shown`, the
    // queue they showed before.
    void showQueue(bool activeList, const SongQueue& shown);
    // The song at the engine's position and its favourite state, after the engine moved.
    void followSong();

    PlaybackEngine& engine_;
    bool isFavorite_ = false;
    std::optional<songInfoModel> currentSong_;
    bool showsActiveList_ = false;
    bool isPlayerPresented_ = false;
    qint64 adDisplayCount_ = 0;
};
