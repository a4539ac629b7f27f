// The start-up benchmark's references, built with the app's Qt and stamping their first frame as
// the app does. "bare": a Qt Quick window of the app's size with one rectangle. "controls": a peer
// of the app's first screen made of stock Qt Quick Controls (Basic style, as the app uses): a bar
// with two buttons, a large title, a search field, two segmented rows, a banner, an empty-list
// text and a tab bar with a round button over it.

#include "platform/ui/FrameStamps.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstring>

namespace {
const char* const bareScene = R"(
import QtQuick
Window {
    width: 390
    height: 844
    visible: true
    color: "white"
    Rectangle {
        anchors.fill: parent
        anchors.margins: 40
        color: "orange"
    }
}
)";

const char* const controlsScene = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
Window {
    width: 390
    height: 844
    visible: true
    color: "white"
    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        RowLayout {
            Layout.margins: 8
            Button { text: "Select"; flat: true }
            Item { Layout.fillWidth: true }
            Button { text: "\u2191"; flat: true }
        }
        Label { text: "Songs"; font.pixelSize: 34; font.bold: true; Layout.leftMargin: 16 }
        TextField { placeholderText: "Search"; Layout.fillWidth: true; Layout.leftMargin: 16; Layout.rightMargin: 16 }
        TabBar {
            Layout.fillWidth: true
            Repeater { model: ["All Songs", "File System"]; TabButton { required property string modelData; text: modelData } }
        }
        TabBar {
            Layout.fillWidth: true
            Repeater {
                model: ["Name", "Title", "Date", "Album", "Artist", "Genre"]
                TabButton { required property string modelData; text: modelData }
            }
        }
        Frame {
            Layout.alignment: Qt.AlignHCenter
            Label { text: "Test Ad  Placeholder banner \u00b7 320 \u00d7 50" }
        }
        Label {
            text: "No songs found.\nImport music from the Import tab."
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
            Layout.fillHeight: true
            verticalAlignment: Text.AlignVCenter
        }
        TabBar {
            Layout.fillWidth: true
            Repeater {
                model: ["\u266b\nSongs", "\u2193\nImport", "", "\u2661\nFavorite", "\u2261\nPlaylists"]
                TabButton { required property string modelData; text: modelData }
            }
        }
    }
    RoundButton {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 19
        width: 64
        height: 64
        text: "\u25b6"
    }
}
)";
} // namespace

int main(int argc, char** argv)
{
    const bool controls = argc > 1 && std::strcmp(argv[1], "controls") == 0;
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(controls ? controlsScene : bareScene);
    if (engine.rootObjects().isEmpty())
        return 1;
    FrameStamps::watch(qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst()));
    return QGuiApplication::exec();
}
