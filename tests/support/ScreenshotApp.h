#pragma once

#include <QGuiApplication>
#include <QSize>
#include <QString>

#include <functional>

class QQmlApplicationEngine;
class QQuickWindow;

// The application of a command that renders screens to PNG files, offscreen unless
// QT_QPA_PLATFORM says otherwise, in software at the scale asked for, in the Basic style:
//   <command> [--scale N] [--size WxH] <output folder>
class ScreenshotApp {
public:
    // `defaultFolder` is used when the command line names none.
    ScreenshotApp(int& argc, char** argv, const QString& defaultFolder);

    // The output folder, made; empty when it could not be made.
    [[nodiscard]] const QString& folder() const { return folder_; }
    // The window size asked for in points, or `fallback` when none was.
    [[nodiscard]] QSize windowSize(QSize fallback) const { return windowSize_.isValid() ? windowSize_ : fallback; }

    // Writes the window to <folder>/<name>.png and prints the file's path; false when it cannot.
    bool save(QQuickWindow* window, const QString& name) const;

    // Loads the window at `scenes` as the key window, at the size asked for if any, and saves
    // each of its scenes (it offers sceneCount, showScene(index), sceneName and sceneReady) once
    // ready, or after `readyMilliseconds` anyway, and `settleMilliseconds` later; false when any
    // cannot be.
    bool saveScenes(
        QQmlApplicationEngine& engine, const QUrl& scenes, int readyMilliseconds, int settleMilliseconds) const;

private:
    QGuiApplication application_;
    QString folder_;
    QSize windowSize_;
};

// Runs the events until `ready` holds, or for `milliseconds` at most; false when time ran out.
// Objects left for deletion are deleted, as there is no event loop of its own to do it.
bool processEventsUntil(const std::function<bool()>& ready, int milliseconds);
void processEventsFor(int milliseconds);
