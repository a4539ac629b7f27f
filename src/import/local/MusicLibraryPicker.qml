import QtQuick
import QtQuick.Layouts
import Tunevale.Import
import Tunevale.Platform.Ui
import Tunevale.Ui

// The music-library picker: a sheet listing the Music folder's songs, searchable, several picked
// at once. "Done" closes the sheet and then hands the picked items to `pick`; "Cancel" only closes.
SheetContainer {
    id: picker

    signal pick(var items)

    property var pickedItems: null

    onDismissed: {
        if (pickedItems !== null)
            pick(pickedItems)
        pickedItems = null
    }

    sourceComponent: NavigationStack {
        NavigationPage {
            objectName: "MusicLibraryPicker"
            title: "Music Library"
            inlineTitle: true
            searchable: true
            searchText: pickerModel.searchText
            onSearchTextChanged: pickerModel.searchText = searchText
            leadingItems: [
                ToolbarButton {
                    objectName: "musicPickerCancel"
                    text: "Cancel"
                    color: Theme.accent
                    onClicked: picker.dismiss()
                }
            ]
            trailingItems: [
                ToolbarButton {
                    objectName: "musicPickerDone"
                    text: "Done"
                    color: Theme.accent
                    onClicked: {
                        picker.pickedItems = pickerModel.pickedItems()
                        picker.dismiss()
                    }
                }
            ]

            MusicLibraryPickerModel {
                id: pickerModel
            }

            ActivityIndicator {
                anchors.centerIn: parent
                visible: pickerModel.isLoading
            }

            EmptyStateView {
                anchors.fill: parent
                visible: !pickerModel.isLoading && list.count === 0
                text: "No songs found."
            }

            ListView {
                id: list
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: pickerModel

                delegate: Rectangle {
                    id: row

                    required property int index
                    required property string title
                    required property string artist
                    required property string album
                    required property string duration
                    required property bool picked

                    signal clicked()

                    objectName: "musicItem_" + title
                    width: list.width
                    height: 64
                    color: tap.pressed ? SystemColors.tertiarySystemFill : SystemColors.systemBackground
                    activeFocusOnTab: true
                    onClicked: pickerModel.toggle(row.index)

                    TapHandler {
                        id: tap
                        onTapped: row.clicked()
                    }

                    FocusRing {
                        anchors.margins: 1
                    }

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: Theme.pageMargin
                        anchors.rightMargin: Theme.pageMargin
                        spacing: Theme.spacingMedium

                        SystemImage {
                            name: row.picked ? "checkmark.circle.fill" : "circle"
                            color: row.picked ? Theme.accent : SystemColors.systemGray2
                            pointSize: Theme.iconSize
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingHairline

                            Text {
                                Layout.fillWidth: true
                                text: row.title
                                elide: Text.ElideRight
                                font: Fonts.custom("Montserrat-SemiBold", Theme.subheadlineSize)
                                color: SystemColors.label
                            }

                            Text {
                                Layout.fillWidth: true
                                text: [row.artist, row.album].filter(part => part.length > 0).join(" · ")
                                visible: text.length > 0
                                elide: Text.ElideRight
                                font: Fonts.custom("Montserrat-Regular", Theme.footnoteSize)
                                color: SystemColors.secondaryLabel
                            }
                        }

                        Text {
                            text: row.duration
                            font: Fonts.custom("Montserrat-Regular", Theme.footnoteSize)
                            color: SystemColors.secondaryLabel
                        }
                    }

                    Rectangle {
                        anchors.bottom: parent.bottom
                        anchors.right: parent.right
                        width: parent.width - 50
                        height: 0.5
                        color: SystemColors.separator
                    }
                }
            }
        }
    }
}
