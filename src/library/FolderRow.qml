import QtQuick
import QtQuick.Layouts
import Tunevale.Platform.Ui
import Tunevale.Ui

// One folder of the library: a yellow folder beside its name and its counts. The list row around
// it is the navigation link that pushes the folder's route.
RowLayout {
    id: row

    required property var entry

    spacing: Theme.spacingMedium
    implicitHeight: Math.max(symbol.implicitHeight, texts.implicitHeight) + Theme.spacingSmall

    Item {
        Layout.preferredWidth: 40
        Layout.preferredHeight: symbol.implicitHeight
        Layout.alignment: Qt.AlignVCenter

        SystemImage {
            id: symbol
            anchors.centerIn: parent
            name: "folder.fill"
            color: SystemColors.yellow
            pointSize: 30
        }
    }

    ColumnLayout {
        id: texts
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 3

        Text {
            objectName: "folderName"
            Layout.fillWidth: true
            text: row.entry.name
            textFormat: Text.PlainText
            font: Fonts.custom("Montserrat-SemiBold", Theme.rowTitleSize)
            color: SystemColors.label
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Text {
            objectName: "folderSubtitle"
            Layout.fillWidth: true
            text: row.entry.subtitle
            textFormat: Text.PlainText
            font: Fonts.custom("Montserrat-Regular", Theme.captionSize)
            color: SystemColors.secondaryLabel
        }
    }
}
