import QtQuick
import QtQuick.Layouts
import Tunevale.Ads
import Tunevale.Platform.Ads
import Tunevale.Platform.Ui
import Tunevale.Ui

// One scene at a time, sized to its content; main.cpp renders each to a PNG file.
Window {
    id: gallery

    readonly property var scenes: [
        { name: "music-rows", component: musicRows },
        { name: "button-styles", component: buttonStyles },
        { name: "loading-overlay", component: loadingOverlay },
        { name: "banner", component: banner },
        { name: "interstitial", component: interstitial },
        { name: "symbols", component: symbols },
        { name: "assets", component: assets }
    ]
    readonly property int sceneCount: scenes.length
    property string sceneName
    readonly property bool sceneReady: loader.status === Loader.Ready && loader.item.ready

    function showScene(index) {
        sceneName = scenes[index].name
        loader.sourceComponent = scenes[index].component
    }

    width: 390
    height: Math.max(loader.height, 1)
    visible: true
    color: "white"

    Loader {
        id: loader
        width: 390
    }

    component Scene: ColumnLayout {
        property bool ready: true
        width: 390
        spacing: 0
    }

    component Caption: Text {
        Layout.leftMargin: 16
        Layout.topMargin: 14
        Layout.bottomMargin: 4
        font: Fonts.caption
        color: SystemColors.secondaryLabel
    }

    component ListRow: Item {
        default property alias row: holder.data
        Layout.fillWidth: true
        implicitHeight: holder.childrenRect.height + 16

        Item {
            id: holder
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 8
        }

        Rectangle {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.leftMargin: 78
            anchors.right: parent.right
            height: 0.5
            color: "#c6c6c8"
        }
    }

    Component {
        id: musicRows
        Scene {
            Caption { text: "Song with embedded artwork" }
            ListRow {
                MusicRow {
                    width: parent.width
                    artwork: RowArtwork.song("/gallery/with-artwork.mp3")
                    title: "Morning Light.mp3"
                    subtitle: "4.2 MB"
                    detail: "03:41"
                    isPlayingIndicatorVisible: false
                }
            }
            Caption { text: "Song without artwork (placeholder)" }
            ListRow {
                MusicRow {
                    width: parent.width
                    artwork: RowArtwork.song("/gallery/no-artwork.m4a")
                    title: "Field Recording 07.m4a"
                    subtitle: "1.8 MB"
                    detail: "01:05"
                    isPlayingIndicatorVisible: false
                }
            }
            Caption { text: "Playing" }
            ListRow {
                MusicRow {
                    width: parent.width
                    artwork: RowArtwork.song("/gallery/with-artwork.mp3")
                    title: "Morning Light.mp3"
                    subtitle: "4.2 MB"
                    detail: "03:41"
                    isPlayingIndicatorVisible: true
                }
            }
            Caption { text: "Long title and subtitle, long detail" }
            ListRow {
                MusicRow {
                    width: parent.width
                    artwork: RowArtwork.song("")
                    title: "A Very Long Song Title That Does Not Fit On One Line (Extended Live Version).flac"
                    subtitle: "Recorded at the Old Harbour Warehouse on a rainy Sunday evening"
                    detail: "1:02:45"
                    isPlayingIndicatorVisible: false
                }
            }
            Caption { text: "Folder asset; file asset; \"Playlists\" asset tinted in the accent" }
            ListRow {
                MusicRow {
                    width: parent.width
                    artwork: RowArtwork.asset("Folder")
                    title: "Road Trip"
                    subtitle: "Folder"
                    detail: ""
                    isPlayingIndicatorVisible: false
                }
            }
            ListRow {
                MusicRow {
                    width: parent.width
                    artwork: RowArtwork.asset("songImage-1")
                    title: "Live Session.flac"
                    subtitle: "12.4 MB"
                    detail: ""
                    isPlayingIndicatorVisible: false
                }
            }
            ListRow {
                MusicRow {
                    width: parent.width
                    artwork: RowArtwork.asset("Playlists", Theme.accent)
                    title: "Evening Mix"
                    subtitle: "12 songs"
                    detail: ""
                    isPlayingIndicatorVisible: false
                }
            }
        }
    }

    Component {
        id: buttonStyles
        Scene {
            spacing: 10
            Caption { text: "PrimaryButtonStyle, normal and pressed" }
            PrimaryButtonStyle { Layout.leftMargin: 16; Layout.rightMargin: 16; text: "Get Started" }
            PrimaryButtonStyle { Layout.leftMargin: 16; Layout.rightMargin: 16; text: "Get Started"; down: true }
            PrimaryButtonStyle {
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                text: "Create New Playlist"
                icon.name: "plus"
            }
            Caption { text: "OutlineButtonStyle, normal and pressed" }
            OutlineButtonStyle { Layout.leftMargin: 16; Layout.rightMargin: 16; text: "Skip" }
            OutlineButtonStyle { Layout.leftMargin: 16; Layout.rightMargin: 16; text: "Skip"; down: true }
            Item { implicitHeight: 16 }
        }
    }

    Component {
        id: loadingOverlay
        Scene {
            Item {
                Layout.fillWidth: true
                implicitHeight: 420

                Column {
                    width: parent.width
                    Repeater {
                        model: 6
                        ListRow {
                            width: 390
                            MusicRow {
                                width: parent.width
                                artwork: RowArtwork.song("")
                                title: "Track " + (index + 1) + ".mp3"
                                subtitle: "3.1 MB"
                                detail: "02:5" + index
                                isPlayingIndicatorVisible: false
                            }
                        }
                    }
                }

                LoadingOverlay { text: "Downloading 2 of 5…" }
            }
        }
    }

    Component {
        id: banner
        Scene {
            ready: bannerSlot.children[0].isLoaded
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 44
                color: "#f9f9f9"
                Text {
                    anchors.centerIn: parent
                    text: "Songs"
                    font: Fonts.custom("Montserrat-SemiBold", 17)
                }
            }
            BannerAdContainer {
                id: bannerSlot
                adUnitID: AdUnitIDs.banner
            }
            ListRow {
                MusicRow {
                    width: parent.width
                    artwork: RowArtwork.song("/gallery/with-artwork.mp3")
                    title: "Morning Light.mp3"
                    subtitle: "4.2 MB"
                    detail: "03:41"
                    isPlayingIndicatorVisible: false
                }
            }
        }
    }

    Component {
        id: interstitial
        Scene {
            ready: FullScreenAdPresenter.presentedAd !== null
            Item {
                Layout.fillWidth: true
                implicitHeight: 640
                FullScreenAdLayer { anchors.fill: parent }
            }
            InterstitialAdLoader { id: ads }
            Component.onCompleted: {
                ads.loadInterstitial()
                ads.showInterstitialIfReady()
            }
        }
    }

    Component {
        id: symbols
        Scene {
            GridLayout {
                Layout.margins: 12
                columns: 4
                columnSpacing: 4
                rowSpacing: 10
                Repeater {
                    model: ["arrow.down", "arrow.down.circle", "arrow.right", "arrow.up", "checkmark.circle.fill",
                        "chevron.down", "chevron.left", "chevron.right", "circle", "exclamationmark.triangle",
                        "folder", "folder.fill", "heart", "heart.fill", "icloud.and.arrow.down.fill",
                        "info.circle", "list.star", "music.note", "music.note.list", "pencil",
                        "play.circle.fill", "play.fill", "plus", "speaker.wave.2.fill", "square.and.arrow.down",
                        "text.badge.plus", "trash", "wifi"]
                    ColumnLayout {
                        required property string modelData
                        Layout.preferredWidth: 88
                        spacing: 4
                        SystemImage {
                            Layout.alignment: Qt.AlignHCenter
                            name: modelData
                            color: Theme.accent
                            pointSize: 28
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WrapAnywhere
                            text: modelData
                            font.pixelSize: 9
                            color: SystemColors.secondaryLabel
                        }
                    }
                }
            }
        }
    }

    Component {
        id: assets
        Scene {
            GridLayout {
                Layout.margins: 12
                columns: 4
                columnSpacing: 4
                rowSpacing: 10
                Repeater {
                    model: ["Songs", "Favorite", "Playlists", "Player BTN", "Previous", "Play", "Pause", "Next",
                        "Repeat", "Select Repeat", "PlayFavorite", "Select Favorite", "Shuffle", "Select Shuffle",
                        "Folder", "songImage-1"]
                    ColumnLayout {
                        required property string modelData
                        Layout.preferredWidth: 88
                        spacing: 4
                        AssetImage {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.preferredWidth: Math.min(implicitWidth, 72)
                            Layout.preferredHeight: Math.min(implicitHeight, 72)
                            name: modelData
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData
                            font.pixelSize: 9
                            color: SystemColors.secondaryLabel
                        }
                    }
                }
            }
        }
    }
}
