#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class PlayerEnvironment;

// The tab frame's state and actions: the selected tab, the Songs screen's selection bar (which
// only the Songs tab may keep), the centre player button and the tasks of each appearance.
class RootTabViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Tab selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(bool selectionBarVisible READ selectionBarVisible WRITE setSelectionBarVisible NOTIFY
            selectionBarVisibleChanged)
    Q_PROPERTY(bool showPlayerUnavailableAlert READ showPlayerUnavailableAlert WRITE setShowPlayerUnavailableAlert
            NOTIFY showPlayerUnavailableAlertChanged)
    Q_PROPERTY(qreal playerButtonOffset READ playerButtonOffset NOTIFY selectionBarVisibleChanged)
    Q_PROPERTY(bool isFrameVisible READ isFrameVisible WRITE setIsFrameVisible NOTIFY isFrameVisibleChanged)
    Q_PROPERTY(bool isWindowActive READ isWindowActive WRITE setIsWindowActive NOTIFY isWindowActiveChanged)
public:
    enum class Tab { Songs, Cloud, Spacer, Favorites, Playlists };
    Q_ENUM(Tab)

    // On the app's shared playback state.
    explicit RootTabViewModel(QObject* parent = nullptr);
    explicit RootTabViewModel(PlayerEnvironment& player, QObject* parent = nullptr);

    [[nodiscard]] Tab selectedTab() const { return selectedTab_; }
    // Any tab but Songs hides the selection bar.
    void setSelectedTab(Tab tab);
    [[nodiscard]] bool selectionBarVisible() const { return selectionBarVisible_; }
    void setSelectionBarVisible(bool visible);
    [[nodiscard]] bool showPlayerUnavailableAlert() const { return showPlayerUnavailableAlert_; }
    void setShowPlayerUnavailableAlert(bool show);
    // Vertical offset of the player button: up from its resting line, down while the selection
    // bar shows.
    [[nodiscard]] qreal playerButtonOffset() const { return selectionBarVisible_ ? 8 : -19; }

    // Whether the frame is shown, and whether its window is active: the frame appears each time
    // it comes on screen and is not covered by the player; the launch tasks of an appearance run
    // once the window is active.
    [[nodiscard]] bool isFrameVisible() const { return isFrameVisible_; }
    void setIsFrameVisible(bool visible);
    [[nodiscard]] bool isWindowActive() const { return isWindowActive_; }
    void setIsWindowActive(bool active);

    // Opens the player when an audio player exists or the song shown could not be opened, else
    // raises the alert.
    Q_INVOKABLE void playerButtonTapped();
    // Gathers consent from the top-most screen (then restarts the ads SDK when ads may be
    // requested) and, without waiting for it, counts the appearance.
    Q_INVOKABLE void runLaunchTasks();

signals:
    void selectedTabChanged();
    void selectionBarVisibleChanged();
    void showPlayerUnavailableAlertChanged();
    void isFrameVisibleChanged();
    void isWindowActiveChanged();

private:
    void followAppearance();

    PlayerEnvironment& player_;
    Tab selectedTab_ = Tab::Songs;
    bool selectionBarVisible_ = false;
    bool showPlayerUnavailableAlert_ = false;
    bool isFrameVisible_ = false;
    bool isWindowActive_ = false;
    // On screen and not covered by the player.
    bool isShown_ = false;
    bool appearancePending_ = false;
};
