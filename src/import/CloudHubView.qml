import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Tunevale

// The Import tab: the import hub, root of the tab's one navigation stack, under the title
// "Import". Its cards start the ways songs come in; the routes they push become screens in the
// hub's destination builder alone. For now the hub offers the Wi-Fi transfer.
NavigationStack {
    id: hub
    objectName: "CloudHubView"

    // A card that is one button: its symbol in a soft accent circle, its text and a chevron.
    component ActionCard: T.AbstractButton {
        id: card

        property string symbol

        Layout.fillWidth: true
        implicitHeight: row.implicitHeight + 28
        opacity: pressed ? 0.6 : 1

        background: Item {
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 2
                anchors.bottomMargin: -2
                radius: 14
                color: Qt.rgba(0, 0, 0, 0.06)
            }

            Rectangle {
                anchors.fill: parent
                radius: 14
                color: SystemColors.secondarySystemGroupedBackground
            }
        }

        contentItem: RowLayout {
            id: row
            spacing: 12

            Rectangle {
                Layout.leftMargin: 16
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

            Text {
                Layout.fillWidth: true
                text: card.text
                textFormat: Text.PlainText
                font: Fonts.custom("Montserrat-SemiBold", 15)
                color: SystemColors.label
                elide: Text.ElideRight
            }

            SystemImage {
                Layout.rightMargin: 16
                name: "chevron.right"
                color: SystemColors.secondaryLabel
                pointSize: 13
            }
        }
    }

    NavigationPage {
        id: root
        objectName: "CloudHubRoot"

        title: "Import"
        destinations: ({ "CloudRoute": route => ({ "transfer": transferScreen })[route.kind] || null })
        onAppeared: viewModel.appear()

        CloudHubViewModel {
            id: viewModel
            onPush: route => hub.navigate("CloudRoute", route)
        }

        Component {
            id: transferScreen

            TransferView {}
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
                contentHeight: cards.implicitHeight + 32
                boundsBehavior: Flickable.StopAtBounds
                ScrollIndicator.vertical: ScrollIndicator {}

                ColumnLayout {
                    id: cards
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 16

                    ActionCard {
                        objectName: "wifiTransferCard"
                        symbol: "wifi"
                        text: "WiFi Transfer"
                        onClicked: viewModel.openTransfer()
                    }
                }
            }
        }
    }
}
