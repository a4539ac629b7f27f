// The start-up benchmark's reference: a Qt Quick window of the app's size with one rectangle, made
// as the app makes its window (a QML engine loading the scene), with the same Qt. It stamps its
// first frame the way the app does.

#include "platform/ui/FrameStamps.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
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
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    FrameStamps::watch(qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst()));
    return QGuiApplication::exec();
}
