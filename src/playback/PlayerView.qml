pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tunevale.Platform.Ui
import Tunevale.Playback
import Tunevale.Ui

// The full-screen player: the queue's title between close and add-to-playlist, the queue's
// artwork as pages, the song's title, the position slider with its times, the transport and mode
// buttons, and the queue. It appears when its cover is presented.
Rectangle {
    id: playerView
    objectName: "PlayerView"

    // The add-to-playlist sheet's file, handed in by the screen that shows the player: its object
    // has `isPresented`, `target` and the signal `dismissed`.
    required property url addToPlaylistSheet

    // Closes the screen: the cover that shows it is dismissed.
    signal dismiss()

    color: SystemColors.systemBackground

    Component.onCompleted: screen.appear()

    PlayerViewModel {
        id: screen
    }

    // The queue for the pages and the list: rows made only for what each view shows.
    QueueListModel {
        id: queueSongs
    }

    // Space plays and pauses, as the play button does.
    Shortcut {
        sequence: "Space"
        autoRepeat: false
        enabled: PlayerEnvironment.isPlayerPresented
        onActivated: PlayerEnvironment.togglePlayPause()
    }

    Loader {
        id: addToPlaylist
        objectName: "addToPlaylistSheet"
        source: playerView.addToPlaylistSheet
    }
    Binding {
        target: addToPlaylist.item
        property: "isPresented"
        value: screen.hasPlaylistTarget
    }
    Binding {
        target: addToPlaylist.item
        property: "target"
        value: screen.playlistTarget
    }
    Connections {
        target: addToPlaylist.item
        function onDismissed() { screen.clearPlaylistTarget() }
    }

    component HeaderButton: Pressable {
        property alias symbol: image.name
        implicitWidth: image.implicitWidth
        implicitHeight: image.implicitHeight
        SystemImage {
            id: image
            anchors.centerIn: parent
            color: Theme.accent
            pointSize: Theme.smallIconSize
        }
    }

    component ImageButton: Pressable {
        property string image
        implicitWidth: picture.implicitWidth
        implicitHeight: picture.implicitHeight
        AssetImage {
            id: picture
            anchors.fill: parent
            name: parent.image
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "header"
            Layout.fillWidth: true
            Layout.margins: Theme.pageMargin
            spacing: Theme.spacingSmall

            HeaderButton {
                objectName: "closeButton"
                symbol: "chevron.down"
                onClicked: playerView.dismiss()
            }

            Text {
                objectName: "playlistTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: PlayerEnvironment.playlistTitle
                textFormat: Text.PlainText
                font: Fonts.custom("Montserrat-SemiBold", Theme.calloutSize)
                color: SystemColors.label
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            HeaderButton {
                objectName: "addToPlaylistButton"
                symbol: "text.badge.plus"
                onClicked: screen.addToPlaylist()
            }
        }

        ListView {
            id: pages
            objectName: "artworkPages"
            Layout.fillWidth: true
            // The artwork gives way first in a short window.
            Layout.fillHeight: true
            Layout.preferredHeight: 225
            Layout.maximumHeight: 225
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 250
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // Before the layout gives the view its width, every page would fit in it and all
            // would be made: the queue comes once the view has a width. Past that, only the page
            // on screen and one neighbour on each side are made.
            model: width > 0 ? queueSongs : null
            cacheBuffer: width
            // Follows the engine; only a move the user makes asks for a song.
            currentIndex: screen.currentIndex
            onMovementEnded: screen.selectPage(indexAt(contentX + width / 2, height / 2))
            // A new model starts the view at its first page.
            onModelChanged: positionViewAtIndex(screen.currentIndex, ListView.Beginning)
            Component.onCompleted: positionViewAtIndex(screen.currentIndex, ListView.Beginning)

            delegate: Item {
                id: page
                objectName: "artworkPage"
                required property string songLink
                width: pages.width
                height: pages.height

                SongArtworkView {
                    id: artwork
                    // Fitted inside the padding, so that the rounded corners are the picture's.
                    readonly property real fit: Math.min((parent.width - 48) / Math.max(implicitWidth, 1),
                        (parent.height - 48) / Math.max(implicitHeight, 1))
                    anchors.centerIn: parent
                    width: implicitWidth * fit
                    height: implicitHeight * fit
                    songLink: page.songLink
                    thumbnail: false
                    contentMode: ImageView.Fit
                    radius: Theme.smallRadius
                }
            }
        }

        Text {
            objectName: "songTitle"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingSmall
            // The same side margins as the slider beneath, so a long title stops short of the edges.
            Layout.leftMargin: Theme.pageMargin
            Layout.rightMargin: Theme.pageMargin
            horizontalAlignment: Text.AlignHCenter
            text: PlayerEnvironment.currentSong ? (PlayerEnvironment.currentSong.songTitle ?? "") : ""
            textFormat: Text.PlainText
            font: Fonts.custom("Montserrat-Bold", Theme.songTitleSize)
            color: SystemColors.label
            elide: Text.ElideRight
            maximumLineCount: 1

            // Said just above the title, in the room the artwork leaves beneath it, while the song
            // shown could not be opened; its play button then does nothing. It takes no room of
            // its own, so the controls stay where they are when it comes and goes.
            Text {
                objectName: "unplayableMessage"
                visible: PlayerEnvironment.isSongUnplayable
                anchors.bottom: parent.top
                anchors.bottomMargin: 2
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "This song cannot be played."
                font: Fonts.custom("Montserrat-Medium", Theme.rowTitleSize)
                color: SystemColors.secondaryLabel
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.pageMargin
            Layout.rightMargin: Theme.pageMargin
            spacing: Theme.spacingTight

            Slider {
                id: slider
                objectName: "positionSlider"
                Layout.fillWidth: true
                // Moved by the pointer only: a seek happens when the thumb is let go.
                focusPolicy: Qt.NoFocus
                padding: 0
                topPadding: 1.5
                bottomPadding: 1.5
                from: 0
                to: screen.sliderMaximum
                value: screen.isDraggingSlider ? screen.sliderValue : PlayerEnvironment.currentTime
                onMoved: screen.sliderValue = value
                onPressedChanged: {
                    if (!pressed)
                        screen.sliderValue = value
                    screen.sliderEditingChanged(pressed)
                }

                background: Item {
                    x: slider.leftPadding
                    y: slider.topPadding + slider.availableHeight / 2 - height / 2
                    implicitWidth: 200
                    implicitHeight: 4
                    width: slider.availableWidth
                    height: implicitHeight

                    Rectangle {
                        anchors.fill: parent
                        radius: 2
                        color: Qt.rgba(120 / 255, 120 / 255, 128 / 255, 0.2)
                    }

                    Rectangle {
                        width: slider.visualPosition * parent.width
                        height: parent.height
                        radius: 2
                        color: Theme.accent
                    }
                }

                handle: Rectangle {
                    x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                    y: slider.topPadding + slider.availableHeight / 2 - height / 2
                    implicitWidth: 28
                    implicitHeight: 28
                    radius: 14
                    color: Theme.knob
                    border.color: Qt.rgba(0, 0, 0, 0.08)
                    border.width: 0.5

                    // A soft shadow beneath the thumb.
                    Rectangle {
                        z: -1
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: 2
                        width: parent.width + 2
                        height: parent.height + 2
                        radius: height / 2
                        color: Qt.rgba(0, 0, 0, 0.12)
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true

                Text {
                    objectName: "elapsedText"
                    text: screen.elapsedText
                    font: Fonts.caption
                    color: SystemColors.secondaryLabel
                }

                Item { Layout.fillWidth: true }

                Text {
                    objectName: "durationText"
                    text: screen.durationText
                    font: Fonts.caption
                    color: SystemColors.secondaryLabel
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacingLarge
            Layout.bottomMargin: Theme.spacingLarge
            spacing: Theme.spacingXLarge

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 40

                ImageButton {
                    objectName: "previousButton"
                    Layout.alignment: Qt.AlignVCenter
                    image: "Previous"
                    onClicked: PlayerEnvironment.playPrevious()
                }
                ImageButton {
                    objectName: "playPauseButton"
                    Layout.alignment: Qt.AlignVCenter
                    ringRadius: height / 2 + 3
                    image: PlayerEnvironment.isPlaying ? "Pause" : "Play"
                    onClicked: PlayerEnvironment.togglePlayPause()
                }
                ImageButton {
                    objectName: "nextButton"
                    Layout.alignment: Qt.AlignVCenter
                    image: "Next"
                    onClicked: PlayerEnvironment.playNext()
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 48

                ImageButton {
                    objectName: "repeatButton"
                    image: PlayerEnvironment.isRepeat ? "Select Repeat" : "Repeat"
                    onClicked: screen.toggleRepeat()
                }
                ImageButton {
                    objectName: "favoriteButton"
                    image: PlayerEnvironment.isFavorite ? "Select Favorite" : "PlayFavorite"
                    onClicked: PlayerEnvironment.toggleFavorite()
                }
                ImageButton {
                    objectName: "shuffleButton"
                    image: PlayerEnvironment.isShuffle ? "Select Shuffle" : "Shuffle"
                    onClicked: PlayerEnvironment.toggleShuffle()
                }
            }
        }

        ListView {
            id: queue
            objectName: "queueList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // At least one row shows, however short the window.
            Layout.minimumHeight: 66
            clip: true
            model: queueSongs

            delegate: Pressable {
                id: row
                required property string songTitle
                required property string songLink
                required property string songSize
                required property string songLength
                required property int index
                width: queue.width
                height: musicRow.implicitHeight + 2 * Theme.spacingSmall

                MusicRow {
                    id: musicRow
                    anchors.fill: parent
                    anchors.leftMargin: Theme.pageMargin
                    anchors.rightMargin: Theme.pageMargin
                    anchors.topMargin: Theme.spacingSmall
                    anchors.bottomMargin: Theme.spacingSmall
                    artwork: RowArtwork.song(row.songLink)
                    title: row.songTitle
                    subtitle: row.songSize
                    detail: row.songLength
                    isPlayingIndicatorVisible: row.index === screen.playingIndex
                }

                Rectangle {
                    anchors.bottom: parent.bottom
                    anchors.left: parent.left
                    anchors.leftMargin: Theme.artworkRowInset
                    anchors.right: parent.right
                    height: 0.5
                    color: SystemColors.separator
                }

                onClicked: PlayerEnvironment.playSong(index)
            }
        }
    }
}
