import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The Songs list's peer in stock Qt Quick Controls: a search field, the six sort fields, the
// direction, and a list of two-line rows with the length beside them.
ApplicationWindow {
    width: 390
    height: 844
    title: "peer"

    header: ColumnLayout {
        spacing: 4

        RowLayout {
            Layout.margins: 8

            TextField {
                objectName: "peerSearch"
                Layout.fillWidth: true
                placeholderText: "Search"
                onTextEdited: peer.search(text)
            }

            ToolButton {
                objectName: "peerDirection"
                text: peer.ascending ? "↑" : "↓"
                onClicked: peer.flip()
            }
        }

        TabBar {
            objectName: "peerSort"
            Layout.fillWidth: true
            onCurrentIndexChanged: peer.sortBy(currentIndex)

            Repeater {
                model: ["Name", "Title", "Date", "Album", "Artist", "Genre"]

                TabButton {
                    required property string modelData
                    text: modelData
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "peerList"
        anchors.fill: parent
        clip: true
        model: peer.rows
        ScrollIndicator.vertical: ScrollIndicator {}

        delegate: ItemDelegate {
            id: row

            required property string songTitle
            required property string title
            required property string date
            required property string album
            required property string artist
            required property string genre
            required property string size
            required property string detail

            width: list.width
            contentItem: RowLayout {
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Label {
                        Layout.fillWidth: true
                        text: row.songTitle
                        elide: Text.ElideRight
                    }
                    Label {
                        Layout.fillWidth: true
                        text: ({ "size": row.size, "title": row.title, "date": row.date, "album": row.album,
                            "artist": row.artist, "genre": row.genre })[peer.subtitleRole]
                        font.pixelSize: 12
                        opacity: 0.6
                        elide: Text.ElideRight
                    }
                }
                Label {
                    text: row.detail
                    font.pixelSize: 12
                }
            }
        }
    }
}
