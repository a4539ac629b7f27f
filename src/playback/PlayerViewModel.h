#pragma once

#include "store/PlaylistTarget.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

class InterstitialAdLoader;
class PlayerEnvironment;

// The full-screen player's behaviour: the queue position its pages and rows show, the position
// slider that seeks only when released, the repeat button, the target of its add-to-playlist
// sheet, and what each appearance asks of the shared state. Every fifth appearance since launch
// loads an interstitial and shows it two seconds later; the loader belongs to this screen, so a
// closed screen shows none.
class PlayerViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int playingIndex READ playingIndex NOTIFY playingIndexChanged)
    Q_PROPERTY(bool isDraggingSlider READ isDraggingSlider NOTIFY isDraggingSliderChanged)
    Q_PROPERTY(double sliderValue READ sliderValue WRITE setSliderValue NOTIFY sliderValueChanged)
    Q_PROPERTY(double sliderMaximum READ sliderMaximum NOTIFY timesChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY timesChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY timesChanged)
    Q_PROPERTY(bool hasPlaylistTarget READ hasPlaylistTarget NOTIFY playlistTargetChanged)
    Q_PROPERTY(QVariant playlistTarget READ playlistTargetValue NOTIFY playlistTargetChanged)
public:
    static constexpr qint64 appearancesPerInterstitial = 5;
    static constexpr std::chrono::milliseconds interstitialShowDelay { 2000 };

    // On the app's shared playback state.
    explicit PlayerViewModel(QObject* parent = nullptr);
    explicit PlayerViewModel(PlayerEnvironment& player, QObject* parent = nullptr);

    // The queue position of the engine, within the active list (0 when it is empty).
    [[nodiscard]] int currentIndex() const { return currentIndex_; }
    // The queue row that shows the speaker: the current one while it plays, else -1.
    [[nodiscard]] int playingIndex() const { return playingIndex_; }
    [[nodiscard]] bool isDraggingSlider() const { return isDraggingSlider_; }
    [[nodiscard]] double sliderValue() const { return sliderValue_; }
    void setSliderValue(double seconds);
    [[nodiscard]] double sliderMaximum() const;
    [[nodiscard]] QString elapsedText() const;
    [[nodiscard]] QString durationText() const;
    [[nodiscard]] InterstitialAdLoader& ads() const { return *ads_; }
    [[nodiscard]] bool hasPlaylistTarget() const { return playlistTarget_.has_value(); }
    [[nodiscard]] const std::optional<PlaylistTarget>& playlistTarget() const { return playlistTarget_; }
    [[nodiscard]] QVariant playlistTargetValue() const;

    Q_INVOKABLE void appear();
    // The user moved the artwork pages to `page`: that song plays unless it is the current one.
    Q_INVOKABLE void selectPage(int page);
    // A drag of the slider began (true) or ended (false); the end seeks to the slider's value.
    Q_INVOKABLE void sliderEditingChanged(bool editing);
    Q_INVOKABLE void toggleRepeat();
    // Opens the add-to-playlist sheet for the current song (for no song when there is none).
    Q_INVOKABLE void addToPlaylist();
    Q_INVOKABLE void clearPlaylistTarget();

signals:
    void currentIndexChanged();
    void playingIndexChanged();
    void isDraggingSliderChanged();
    void sliderValueChanged();
    void timesChanged();
    void playlistTargetChanged();

private:
    void refreshCurrentIndex();
    void refreshCurrentIndexSoon();
    void refreshPlayingIndex();
    [[nodiscard]] int engineIndex() const;

    PlayerEnvironment& player_;
    InterstitialAdLoader* ads_;
    int currentIndex_ = 0;
    int playingIndex_ = -1;
    bool isDraggingSlider_ = false;
    double sliderValue_ = 0;
    bool refreshPending_ = false;
    std::optional<PlaylistTarget> playlistTarget_;
};
