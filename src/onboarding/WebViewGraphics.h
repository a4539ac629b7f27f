#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Qt WebEngine hands its frames to the window's scene graph as OpenGL textures, so its contexts
// must share with the window's. The context they share through is made when the first web view
// is about to show rather than at launch: on a software renderer every context costs megabytes
// and milliseconds before the first frame, for a page most launches never open.
class WebViewGraphics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // Readies `window`'s graphics for web views; false (and a line on the console) when the window
    // draws with OpenGL and its context cannot be shared or has not been made yet.
    Q_INVOKABLE static bool prepare(QQuickWindow* window);
};
