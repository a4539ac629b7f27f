#include "onboarding/WebViewGraphics.h"

#include "platform/core/Console.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSGRendererInterface>
#include <QtGui/private/qopenglcontext_p.h>

bool WebViewGraphics::prepare(QQuickWindow* window)
{
    if (QOpenGLContext::globalShareContext())
        return true;
    QSGRendererInterface* renderer = window ? window->rendererInterface() : nullptr;
    const bool drawsWithOpenGL = renderer && renderer->graphicsApi() == QSGRendererInterface::OpenGL;
    auto* windowContext = drawsWithOpenGL
        ? static_cast<QOpenGLContext*>(renderer->getResource(window, QSGRendererInterface::OpenGLContextResource))
        : nullptr;
    if (drawsWithOpenGL && !windowContext) {
        Console::print(QStringLiteral("The help page cannot be shown before the window is drawn."));
        return false;
    }
    // The engine asks for the shared context whatever draws the window, and draws in software
    // beside a window drawn without OpenGL, as it does where no context can be made at all.
    auto* shared = new QOpenGLContext(qApp);
    if (windowContext) {
        // Joins the window's share group: the engine's contexts share with this one.
        shared->setFormat(windowContext->format());
        shared->setScreen(windowContext->screen());
        shared->setShareContext(windowContext);
    }
    if (!shared->create() && windowContext) {
        delete shared;
        Console::print(QStringLiteral("The help page cannot be shown: no OpenGL context to share."));
        return false;
    }
    qt_gl_set_global_share_context(shared);
    QObject::connect(shared, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
    return true;
}
