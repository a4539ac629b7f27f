// List benchmark: the time from an input on the Songs list to the swap of the first frame that shows
// its result, for the app's Songs screen and for a peer made of stock Qt Quick Controls over a
// QSortFilterProxyModel, holding the same rows. In one process, the two windows take turns:
// keystrokes typed into the search field one by one and deleted again, then each
// sort field chosen in turn and the direction flipped twice. An input is sent once its window has
// drawn nothing for a while; its time runs from just before the event is sent to the swap of the
// first frame whose synchronisation began after the event had been handled, both on the monotonic
// clock (QQuickWindow::beforeSynchronizing and frameSwapped, taken on the render thread). The events
// are sent to the window (key events to the search field's focus, mouse clicks at the controls).

#include "app/TunevaleApp.h"
#include "library/SongsViewModel.h"
#include "platform/ads/FullScreenAdPresenter.h"

#include "AppUnderBench.h"
#include "BenchCommandLine.h"
#include "BenchHome.h"
#include "BenchWindow.h"
#include "PeerList.h"
#include "ScanLibrary.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {
// When a window's frames began to synchronise with the scene and when they were swapped.
class FrameClock {
public:
    explicit FrameClock(QQuickWindow* window)
        : window_(window)
        , swaps_(window)
    { }

    int inputsWhileDrawing = 0;
    // Milliseconds the main thread took to handle the last input (the event, the model's work and
    // the signals it sent), when it could take no other input.
    double lastHandling = 0;

    // Milliseconds from just before `input` until the swap of the first frame synchronised after it.
    std::optional<double> time(const std::function<void()>& input)
    {
        // Quiet: no frame for 150 ms, so the next one is the input's. A window that keeps drawing
        // gets the input after 2 s all the same, and is counted.
        if (!waitFor([this] { return monotonicNanoseconds() - swaps_.lastSwap() > 150'000'000; }, 2))
            ++inputsWhileDrawing;
        const qint64 start = monotonicNanoseconds();
        input();
        const qint64 handled = monotonicNanoseconds();
        lastHandling = static_cast<double>(handled - start) / 1e6;
        window_->update();
        const auto swapped = swaps_.swapAfter(handled);
        if (!swapped) {
            std::fprintf(stderr, "no frame came after the input\n");
            return std::nullopt;
        }
        return static_cast<double>(*swapped - start) / 1e6;
    }

private:
    QQuickWindow* window_;
    FrameSwaps swaps_;
};

void sendKey(QQuickWindow* window, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &release);
}

// A click at a point of an item given as fractions of its width and height; the press goes
// before the timed input, the release is it.
void press(QQuickWindow* window, QQuickItem* item, QPointF at, QEvent::Type type)
{
    sendClick(window, item->mapToScene({ item->width() * at.x(), item->height() * at.y() }), type);
}

// A window under test, the names of its controls, and its figures.
struct Screen {
    const char* name;
    QQuickWindow* window;
    const char* search;
    const char* sortPicker;
    const char* direction;
    FrameClock clock { window };
    QList<double> keystrokes;
    QList<double> keystrokeHandling;
    QList<double> sorts;
};

const QString typed = QStringLiteral("193");
const int sortFields = 6;

bool measureRound(Screen& screen)
{
    QQuickWindow* window = screen.window;
    // An ad the app shows at its start would cover the list.
    FullScreenAdPresenter::shared().dismiss();
    FrameClock& clock = screen.clock;
    const bool peer = !findItem(window, "SongsView");
    if (peer)
        window->show();
    QQuickItem* search = findItem(window, screen.search);
    QQuickItem* picker = findItem(window, screen.sortPicker);
    QQuickItem* direction = findItem(window, screen.direction);
    if (!search || !picker || !direction) {
        std::fprintf(stderr, "%s: a control was not found\n", screen.name);
        return false;
    }
    search->forceActiveFocus();
    const auto record = [&screen](QList<double>& into, std::optional<double> ms) {
        if (ms)
            into.append(*ms);
        if (ms && &into == &screen.keystrokes)
            screen.keystrokeHandling.append(screen.clock.lastHandling);
        return ms.has_value();
    };
    for (const QChar c : typed) {
        if (!record(screen.keystrokes, clock.time([&] { sendKey(window, c.unicode(), QString(c)); })))
            return false;
    }
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (!record(screen.keystrokes, clock.time([&] { sendKey(window, Qt::Key_Backspace, {}); })))
            return false;
    }
    // Title, Date, Album, Artist, Genre, then Name again; then the direction there and back.
    for (int i = 1; i <= sortFields; ++i) {
        const QPointF segment { ((i % sortFields) + 0.5) / sortFields, 0.5 };
        press(window, picker, segment, QEvent::MouseButtonPress);
        if (!record(screen.sorts, clock.time([&] { press(window, picker, segment, QEvent::MouseButtonRelease); })))
            return false;
    }
    for (int i = 0; i < 2; ++i) {
        press(window, direction, { 0.5, 0.5 }, QEvent::MouseButtonPress);
        if (!record(screen.sorts, clock.time([&] {
                press(window, direction, { 0.5, 0.5 }, QEvent::MouseButtonRelease);
            })))
            return false;
    }
    if (peer)
        window->hide();
    return true;
}

void printSeries(const char* name, const QList<double>& values)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::printf("  %-36s %8.1f %8.1f %8.1f\n", name, *low, median(values), *high);
}

} // namespace

int main(int argc, char** argv)
{
    BenchApplication application(argc, argv);
    // A blinking cursor would draw frames of its own in both windows.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    QCommandLineParser parser;
    const QCommandLineOption songsOption(
        QStringLiteral("songs"), QStringLiteral("Songs in the library"), QStringLiteral("count"), "20000");
    const QCommandLineOption roundsOption(
        QStringLiteral("rounds"), QStringLiteral("Rounds of inputs on each screen"), QStringLiteral("count"), "5");
    const QStringList arguments = parseBenchCommandLine(parser, QStringLiteral("List benchmark"),
        { { QStringLiteral("library"), QStringLiteral("Folder of the generated library") } },
        { songsOption, roundsOption });
    const QString library = QDir(arguments[0]).absolutePath();
    const int songs = parser.value(songsOption).toInt();
    const int rounds = std::max(1, parser.value(roundsOption).toInt());

    QTemporaryDir home;
    enterHome(home.path());
    if (!ensureLibrary(library, songs) || !fillSongStore(home.path(), library))
        return 1;
    const qsizetype listed = walk(home.path() + QStringLiteral("/Documents/Transfer")).size();
    TunevaleApp app;
    const auto songsScreen = startOnSongs(app, listed);
    if (!songsScreen)
        return 1;
    QQuickWindow* window = songsScreen->window;
    SongsViewModel* model = songsScreen->model;

    PeerList peerList(model->songs());
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("peer"), &peerList);
    engine.load(QUrl(QStringLiteral("qrc:/bench_lists/PeerList.qml")));
    auto* peerWindow = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!peerWindow) {
        std::fprintf(stderr, "the peer did not load\n");
        return 1;
    }
    // Side by side, each drawing only when its own input changes it; neither is ever hidden, which
    // the app would take for going to the background.
    if (qEnvironmentVariableIsSet("X"))
        peerWindow->setPosition(window->geometry().right() + 10, window->geometry().top());

    Screen tunevale { "Tunevale", window, "searchInput", "sortPicker", "sortDirectionButton" };
    Screen peer { "peer", peerWindow, "peerSearch", "peerSort", "peerDirection" };
    std::printf("%lld songs; %d rounds of %lld keystrokes (\"%s\" typed, then deleted) and %d sort changes\n",
        static_cast<long long>(listed), rounds, static_cast<long long>(typed.size() * 2), qPrintable(typed),
        sortFields + 2);
    for (int round = 0; round < rounds; ++round) {
        // The order alternates, so neither side always runs just after the other.
        Screen& first = round % 2 ? peer : tunevale;
        Screen& second = round % 2 ? tunevale : peer;
        if (!measureRound(first) || !measureRound(second)) {
            std::fprintf(stderr, "round %d: a frame did not come\n", round + 1);
            return 1;
        }
    }
    std::printf("ms from the input to the swap of its frame  %8s %8s %8s\n", "min", "median", "max");
    for (const Screen* screen : { &tunevale, &peer }) {
        printSeries(qPrintable(QStringLiteral("%1, keystroke").arg(screen->name)), screen->keystrokes);
        printSeries(qPrintable(QStringLiteral("%1, sort change").arg(screen->name)), screen->sorts);
    }
    std::printf("ms of the main thread handling a keystroke (no other input meanwhile)\n");
    for (const Screen* screen : { &tunevale, &peer })
        printSeries(screen->name, screen->keystrokeHandling);
    for (const Screen* screen : { &tunevale, &peer }) {
        if (screen->clock.inputsWhileDrawing > 0)
            std::printf("%s: %d inputs sent while the window was still drawing frames\n", screen->name,
                screen->clock.inputsWhileDrawing);
    }
    std::printf("Tunevale / peer (medians): keystroke %.2f, sort change %.2f  (target 2)\n",
        median(tunevale.keystrokes) / median(peer.keystrokes), median(tunevale.sorts) / median(peer.sorts));
    return 0;
}
