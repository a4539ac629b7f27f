import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Tunevale.Ads
import Tunevale.Import
import Tunevale.Platform.Ui
import Tunevale.Ui

// The Import tab: the import hub, root of the tab's one navigation stack, under the title
// "Import". Its six cards start the ways songs come in; every route pushed from the hub or from a
// folder screen becomes its screen in the hub's destination builder alone.
NavigationStack {
    id: hub
    objectName: "CloudHubView"

    readonly property CloudHubViewModel viewModel: hubModel

    // The rounded, lightly shadowed card every row sits on.
    component CardBackground: Item {
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            radius: Theme.cardRadius
            color: Theme.softShadow
        }

        Rectangle {
            anchors.fill: parent
            radius: Theme.cardRadius
            color: SystemColors.secondarySystemGroupedBackground
        }
    }

    // The row's text in the cards' font, then a chevron at the far end.
    component CardLabel: RowLayout {
        required property string text

        Text {
            Layout.fillWidth: true
            text: parent.text
            textFormat: Text.PlainText
            font: Fonts.custom("Montserrat-SemiBold", Theme.subheadlineSize)
            color: SystemColors.label
            elide: Text.ElideRight
        }

        SystemImage {
            name: "chevron.right"
            color: SystemColors.secondaryLabel
            pointSize: Theme.chevronSize
        }
    }

    // A card that is one button: its symbol in a soft accent circle, its text and a chevron.
    component ActionCard: T.AbstractButton {
        id: card

        property string symbol

        Layout.fillWidth: true
        implicitHeight: implicitContentHeight + 28
        opacity: pressed ? 0.6 : 1
        focusPolicy: Qt.TabFocus
        background: CardBackground {}

        FocusRing {
            radius: 16
        }

        contentItem: RowLayout {
            spacing: Theme.spacingMedium

            Rectangle {
                Layout.leftMargin: Theme.pageMargin
                implicitWidth: 36
                implicitHeight: 36
                radius: 18
                color: Theme.accentSoft

                SystemImage {
                    anchors.centerIn: parent
                    name: card.symbol
                    color: Theme.accent
                    pointSize: 18
                }
            }

            CardLabel {
                Layout.fillWidth: true
                Layout.rightMargin: Theme.pageMargin
                text: card.text
            }
        }
    }

    // A service's card: the row that opens the service, and its Login/Logout capsule titled by
    // `loggedIn`.
    component ServiceCard: CardBackground {
        id: service

        required property string name
        property bool loggedIn

        signal opened()
        signal signInClicked()

        Layout.fillWidth: true
        implicitHeight: Math.max(rowButton.implicitHeight, signIn.implicitHeight) + 28

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Theme.pageMargin
            anchors.rightMargin: Theme.pageMargin
            spacing: Theme.spacingMedium

            T.AbstractButton {
                id: rowButton
                objectName: service.objectName + "Row"
                Layout.fillWidth: true
                Layout.fillHeight: true
                implicitHeight: implicitContentHeight
                opacity: pressed ? 0.6 : 1
                focusPolicy: Qt.TabFocus
                onClicked: service.opened()

                FocusRing {}

                contentItem: CardLabel {
                    text: service.name
                }
            }

            T.Button {
                id: signIn
                objectName: service.objectName + "SignIn"
                text: service.loggedIn ? "Logout" : "Login"
                font: Fonts.custom("Montserrat-SemiBold", Theme.footnoteSize)
                leftPadding: 14
                rightPadding: 14
                topPadding: 7
                bottomPadding: 7
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                opacity: down ? 0.6 : 1
                focusPolicy: Qt.TabFocus
                onClicked: service.signInClicked()

                FocusRing {
                    radius: height / 2
                }

                background: Rectangle {
                    radius: height / 2
                    color: service.loggedIn ? SystemColors.tertiarySystemFill : Theme.accent
                }

                contentItem: Text {
                    text: signIn.text
                    font: signIn.font
                    color: service.loggedIn ? SystemColors.secondaryLabel : Theme.onFill
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    NavigationPage {
        id: root
        objectName: "CloudHubRoot"

        title: "Import"
        destinations: ({
            "CloudRoute": route => ({
                "transfer": transferScreen,
                "dropboxFolder": dropboxScreen,
                "driveFolder": driveScreen,
                "oneDriveFolder": oneDriveScreen,
            })[route.kind] || null
        })
        onAppeared: hubModel.appear()

        CloudHubViewModel {
            id: hubModel
            onPush: route => hub.navigate("CloudRoute", route)
        }

        Component {
            id: transferScreen

            TransferView {}
        }

        Component {
            id: dropboxScreen

            DropboxFolderView {
                required property var navigationValue

                path: navigationValue.folder
                title: navigationValue.screenTitle
                onOpenFolder: (path, title) => hubModel.openDropboxFolder(path, title)
            }
        }

        Component {
            id: driveScreen

            GoogleDriveFolderView {
                required property var navigationValue

                folderId: navigationValue.folder
                title: navigationValue.screenTitle
                onOpenFolder: (folderId, title) => hubModel.openDriveFolder(folderId, title)
                onSignInRequested: () => hubModel.renewGoogleDriveSignIn()
            }
        }

        Component {
            id: oneDriveScreen

            OneDriveFolderView {
                required property var navigationValue

                itemId: navigationValue.folder
                title: navigationValue.screenTitle
                onOpenFolder: (itemId, title) => hubModel.openOneDriveFolder(itemId, title)
            }
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            BannerAdContainer {
                adUnitID: AdUnitIDs.banner
            }

            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentHeight: cards.implicitHeight + 2 * Theme.pageMargin
                boundsBehavior: Flickable.StopAtBounds
                ScrollIndicator.vertical: ScrollIndicator {}

                ColumnLayout {
                    id: cards
                    x: Theme.pageMargin
                    y: Theme.pageMargin
                    width: parent.width - 2 * Theme.pageMargin
                    spacing: Theme.spacingLarge

                    ActionCard {
                        objectName: "wifiTransferCard"
                        symbol: "wifi"
                        text: "WiFi Transfer"
                        onClicked: hubModel.openTransfer()
                    }

                    ActionCard {
                        objectName: "filesCard"
                        symbol: "folder"
                        text: "Import from Files"
                        onClicked: hubModel.importFromFiles()
                    }

                    ActionCard {
                        objectName: "musicLibraryCard"
                        symbol: "music.note.list"
                        text: "Import from Music Library"
                        onClicked: hubModel.importFromMusicLibrary()
                    }

                    ServiceCard {
                        objectName: "dropbox"
                        name: "Dropbox"
                        loggedIn: hubModel.isDropboxLoggedIn
                        onOpened: hubModel.openDropbox()
                        onSignInClicked: hubModel.toggleDropboxSignIn()
                    }

                    ServiceCard {
                        objectName: "googleDrive"
                        name: "Google Drive"
                        loggedIn: hubModel.isGoogleDriveLoggedIn
                        onOpened: hubModel.openGoogleDrive()
                        onSignInClicked: hubModel.toggleGoogleDriveSignIn()
                    }

                    ServiceCard {
                        objectName: "oneDrive"
                        name: "OneDrive"
                        loggedIn: hubModel.isOneDriveLoggedIn
                        onOpened: hubModel.openOneDrive()
                        onSignInClicked: hubModel.toggleOneDriveSignIn()
                    }
                }
            }
        }

        LocalImport {
            anchors.fill: parent
            viewModel: hubModel
        }

        LoadingOverlay {
            objectName: "googleSignInOverlay"
            visible: hubModel.isSigningInToGoogleDrive
            text: "Connecting to Google Drive..."
        }

        AlertDialog {
            objectName: "hubAlert"
            isPresented: hubModel.hasAlert
            title: hubModel.alertTitle
            message: hubModel.alertMessage
            onDismissed: hubModel.clearAlert()
        }
    }
}
