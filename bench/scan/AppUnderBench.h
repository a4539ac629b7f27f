#pragma once

#include <QGuiApplication>
#include <QString>

#include <optional>

class QQuickWindow;
class SongsViewModel;
class TunevaleApp;

// What the benchmarks that run the app inside their own process share: the process set up as the
// app sets itself up, and the app started until its Songs list shows the whole song store.

// The process as the app runs it (its names, the Basic style), with no audio output. Made first.
class BenchApplication : public QGuiApplication {
public:
    BenchApplication(int& argc, char** argv);
};

// Makes `home` the app's home, as a home in which the app was used before (prepareHome).
void enterHome(const QString& home);

// The window of the Songs screen and its view model.
struct SongsScreen {
    QQuickWindow* window = nullptr;
    SongsViewModel* model = nullptr;
};

// Starts `app` and waits for its Songs list to show `songs` songs; none, with the reason printed,
// when it does not.
std::optional<SongsScreen> startOnSongs(TunevaleApp& app, qsizetype songs);
