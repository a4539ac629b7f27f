import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale.Ads
import Tunevale.Import
import Tunevale.Library
import Tunevale.Onboarding
import Tunevale.Platform.Ui
import Tunevale.Ui

// The Wi-Fi transfer screen: the switch of the transfer server with the address to open in a
// browser, and what has arrived in the Transfer folder, one level of folders deep. Pushed by the
// import hub for the route `transfer` (`navigationValue`); its model and interstitial loader live
// as long as the screen stays on the stack. Each appearance loads an interstitial, never shown
// here, and reloads the listing; leaving the screen stops the server, while a sheet, an alert,
// the player or an ad over it does not.
NavigationPage {
    id: screen

    required property var navigationValue
    property TransferViewModel viewModel: TransferViewModel {}
    property InterstitialAdLoader ads: InterstitialAdLoader {}
    property bool showInfo
    readonly property bool inFolder: viewModel.currentFolder !== null
    readonly property bool isEmpty: viewModel.folders.length === 0 && viewModel.shownSongs.count === 0

    objectName: "TransferView"
    title: viewModel.title
    onAppeared: {
        ads.loadInterstitial()
        viewModel.reload()
    }
    onDisappeared: viewModel.stopServer()

    trailingItems: [
        ToolbarButton {
            objectName: "infoButton"
            symbol: "info.circle"
            color: Theme.accent
            onClicked: screen.showInfo = true
        }
    ]

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1 / Screen.devicePixelRatio
        color: SystemColors.separator
    }

    component BarButton: Pressable {
        property alias symbol: image.name

        implicitWidth: image.implicitWidth
        implicitHeight: image.implicitHeight
        opacity: pressed ? 0.35 : 1

        SystemImage {
            id: image
            anchors.centerIn: parent
            color: Theme.accent
            pointSize: Theme.smallIconSize
        }
    }

    Component {
        id: folderRow

        SwipeActionsRow {
            id: row

            required property string modelData
            required property int index

            objectName: "folderRow_" + modelData
            width: transferList.width
            insetGrouped: true
            firstInSection: index === 0
            lastInSection: index === screen.viewModel.folders.length - 1
            separatorLeading: 48
            onClicked: screen.viewModel.openFolder(modelData)
            leadingActions: [
                SwipeAction {
                    text: "Play"
                    symbol: "play.fill"
                    tint: Theme.accent
                    onTriggered: screen.viewModel.playFolder(row.modelData)
                }
            ]
            trailingActions: [
                SwipeAction {
                    text: "Playlist"
                    symbol: "text.badge.plus"
                    tint: SystemColors.orange
                    onTriggered: screen.viewModel.addFolderToPlaylist(row.modelData)
                }
            ]

            RowLayout {
                spacing: Theme.spacingMedium

                SystemImage {
                    name: "folder.fill"
                    color: SystemColors.yellow
                    pointSize: Theme.smallIconSize
                }

                Text {
                    Layout.fillWidth: true
                    text: row.modelData
                    textFormat: Text.PlainText
                    font: Fonts.system(Theme.bodySize)
                    color: SystemColors.label
                    elide: Text.ElideRight
                }

                SystemImage {
                    name: "chevron.right"
                    color: SystemColors.secondaryLabel
                    pointSize: 12
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        BannerAdContainer {
            adUnitID: AdUnitIDs.banner
        }

        ColumnLayout {
            objectName: "serverPanel"
            Layout.fillWidth: true
            Layout.margins: Theme.pageMargin
            spacing: 6

            ToggleSwitch {
                objectName: "serverSwitch"
                Layout.fillWidth: true
                text: "WiFi Transfer"
                font: Fonts.custom("Montserrat-SemiBold", Theme.subheadlineSize)
                tint: Theme.accent
                checked: screen.viewModel.isServerRunning
                onClicked: screen.viewModel.toggleServer()
            }

            Text {
                objectName: "serverLink"
                Layout.alignment: Qt.AlignHCenter
                visible: screen.viewModel.isServerRunning
                readonly property bool hasAddress: screen.viewModel.serverLink.indexOf("?.?.?.?") < 0
                text: hasAddress ? screen.viewModel.serverLink : "Connect this device to WiFi to see the address."
                textFormat: Text.PlainText
                font: hasAddress ? Fonts.monospacedFootnote : Fonts.footnote
                color: hasAddress ? Theme.accent : SystemColors.orange
            }

            Text {
                objectName: "serverHint"
                Layout.alignment: Qt.AlignHCenter
                visible: screen.viewModel.isServerRunning
                text: "Open the link in a browser on the same network"
                textFormat: Text.PlainText
                font: Fonts.caption2
                color: SystemColors.secondaryLabel
            }
        }

        Divider {}

        Rectangle {
            objectName: "folderBar"
            Layout.fillWidth: true
            visible: screen.inFolder
            implicitHeight: bar.implicitHeight + 2 * Theme.spacingSmall
            color: SystemColors.secondarySystemBackground

            RowLayout {
                id: bar
                anchors.fill: parent
                anchors.leftMargin: Theme.pageMargin
                anchors.rightMargin: Theme.pageMargin
                spacing: Theme.spacingMedium

                Pressable {
                    objectName: "folderBackButton"
                    implicitWidth: back.implicitWidth
                    implicitHeight: back.implicitHeight
                    opacity: pressed ? 0.35 : 1
                    onClicked: screen.viewModel.closeFolder()

                    Row {
                        id: back
                        spacing: Theme.spacingTight

                        SystemImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.left"
                            color: Theme.accent
                            pointSize: Theme.chevronSize
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Back"
                            font: Fonts.system(Theme.footnoteSize, Font.DemiBold)
                            color: Theme.accent
                        }
                    }
                }

                Text {
                    objectName: "folderPath"
                    Layout.fillWidth: true
                    text: "/  " + (screen.viewModel.currentFolder || "")
                    textFormat: Text.PlainText
                    font: Fonts.footnote
                    color: SystemColors.secondaryLabel
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                BarButton {
                    objectName: "playFolderButton"
                    visible: screen.viewModel.shownSongs.count > 0
                    symbol: "play.circle.fill"
                    onClicked: screen.viewModel.shownSongs.playAll()
                }

                BarButton {
                    objectName: "folderPlaylistButton"
                    visible: screen.viewModel.shownSongs.count > 0
                    symbol: "text.badge.plus"
                    onClicked: screen.viewModel.actions.addAllToPlaylist()
                }
            }
        }

        Divider {
            visible: screen.inFolder
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            EmptyStateView {
                anchors.fill: parent
                visible: screen.isEmpty
                text: screen.viewModel.emptyText
            }

            Rectangle {
                anchors.fill: parent
                visible: !screen.isEmpty
                color: SystemColors.systemGroupedBackground

                FolderContentList {
                    id: transferList
                    objectName: "transferList"
                    anchors.fill: parent
                    model: screen.viewModel.shownSongs
                    folders: screen.viewModel.folders
                    folderDelegate: folderRow
                    songsTitle: screen.viewModel.songsHeader
                    actions: screen.viewModel.actions
                }
            }
        }
    }

    SongActionsPresenter {
        actions: screen.viewModel.actions
    }

    AlertDialog {
        objectName: "serverErrorAlert"
        isPresented: screen.viewModel.serverStartError !== null
        title: "WiFi Transfer"
        message: screen.viewModel.serverStartError || ""
        onDismissed: screen.viewModel.serverStartError = null
    }

    InfoSheet {
        objectName: "infoSheet"
        isPresented: screen.showInfo
        onDismissed: screen.showInfo = false
    }
}
