// Drives the whole app along the road of an uploaded song, for the browser test. It starts the app
// offscreen in $TUNEVALE_HOME, with the silent audio output, taps the Import tab and its "WiFi
// Transfer" card, points the screen's own model at a free port on loopback and taps the screen's
// switch. It prints one line per step:
//   fixture <path>          twice: songs to upload, written in the home outside the store
//   listening <port>        the screen's server is up
//   listed <name>|<name>    the screen lists both uploads (nothing here reloads it)
// then, told "tap" on standard input (once the browser is done with the server), taps the second
// upload's row and, once the song plays on through the null output, prints
//   playing <title>|<queue title>|<server on or off>
// then closes the player, taps the Songs tab and there the first upload's row, and once that
// plays on prints
//   songs <title>|<queue title>
// and, told "quit" (once the desktop has read what plays), exits 0. A step that does not come
// within 30 s prints why on stderr and exits 1.
#include "generator/AudioFixture.h"
#include "import/transfer/TransferViewModel.h"
#include "playback/PlayerEnvironment.h"
#include "support/AppDriver.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>

#include <cstdio>
#include <functional>
#include <future>
#include <iostream>
#include <optional>
#include <string>

namespace {
const QStringList uploads { QStringLiteral("Harbour Tone.mp3"), QStringLiteral("Night Tone.m4a") };

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::exit(1);
}

void waitFor(const QString& what, const std::function<bool()>& done)
{
    if (!QTest::qWaitFor(done, AppDriver::stepTimeoutMs))
        fail(QStringLiteral("timed out waiting for ") + what);
}

QQuickItem* find(const AppDriver& driver, const QString& name, QQuickItem* within = nullptr)
{
    QQuickItem* found = driver.find(name, within);
    if (!found)
        fail(QStringLiteral("timed out waiting for ") + name);
    return found;
}

void tap(const AppDriver& driver, const QString& name, QQuickItem* within = nullptr)
{
    if (!driver.tap(find(driver, name, within)))
        fail(name + QStringLiteral(" went away before the tap"));
}

// Waits for `line` on standard input with the events running, so that the app answers meanwhile.
void expect(const std::string& line)
{
    std::future<std::optional<std::string>> told = std::async(std::launch::async, [] {
        std::string read;
        return std::getline(std::cin, read) ? std::optional(read) : std::nullopt;
    });
    waitFor(QString::fromStdString('"' + line + "\" on standard input"),
        [&] { return told.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    if (told.get() != line)
        fail(QStringLiteral("expected \"%1\" on standard input").arg(QString::fromStdString(line)));
}

QString title(const std::optional<songInfoModel>& song)
{
    return song ? song->songTitle.value_or(QString()) : QString();
}

QStringList listed(const TransferViewModel& model)
{
    QStringList names;
    for (const songInfoModel& song : model.songs())
        names.append(song.songTitle.value_or(QString()));
    return names;
}
} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);

    const QDir fixtures(qEnvironmentVariable("TUNEVALE_HOME") + QStringLiteral("/fixtures"));
    fixtures.mkpath(QStringLiteral("."));
    for (const QString& name : uploads) {
        AudioFixture fixture;
        fixture.durationSeconds = 3;
        const QString path = fixtures.filePath(name);
        if (const QString error = writeAudioFixture(path, fixture); !error.isEmpty())
            fail(QStringLiteral("cannot write %1: %2").arg(path, error));
        say(QStringLiteral("fixture ") + path);
    }

    AppDriver driver;
    if (const QString failure = driver.start(); !failure.isEmpty())
        fail(failure);

    tap(driver, QStringLiteral("cloudTabItem"));
    tap(driver, QStringLiteral("wifiTransferCard"));
    QQuickItem* screen = find(driver, QStringLiteral("TransferView"));
    waitFor(QStringLiteral("the pushed screen in place"), [&] { return screen->property("shown").toBool(); });
    auto* model = screen->property("viewModel").value<TransferViewModel*>();
    if (!model)
        fail(QStringLiteral("the transfer screen has no model"));
    model->setServerEndpoint(QHostAddress::LocalHost, 0);
    tap(driver, QStringLiteral("serverSwitch"));
    waitFor(QStringLiteral("the server"), [&] { return model->isServerRunning(); });
    say(QStringLiteral("listening ") + model->serverLink().section(u':', -1));

    waitFor(QStringLiteral("the uploads on the screen"), [&] {
        const QStringList names = listed(*model);
        return names.contains(uploads[0]) && names.contains(uploads[1]);
    });
    say(QStringLiteral("listed ") + uploads.join(u'|'));
    expect("tap");

    tap(driver, QStringLiteral("songRow_") + uploads[1]);
    PlayerEnvironment& player = PlayerEnvironment::shared();
    waitFor(QStringLiteral("playback"), [&] { return player.isPlaying() && player.currentTime() >= 0.5; });
    const auto song = player.currentSong();
    say(QStringLiteral("playing %1|%2|%3")
            .arg(title(song), player.playlistTitle(),
                model->isServerRunning() ? QStringLiteral("on") : QStringLiteral("off")));

    // The player that the tap opened is closed, and the store's songs rescanned as the Songs
    // screen comes into view.
    tap(driver, QStringLiteral("closeButton"));
    QQuickItem* cover = find(driver, QStringLiteral("playerCover"));
    waitFor(QStringLiteral("the player to close"), [&] { return !cover->isVisible(); });
    tap(driver, QStringLiteral("songsTabItem"));
    QQuickItem* songsTab = find(driver, QStringLiteral("songsTab"));
    tap(driver, QStringLiteral("songRow_") + uploads[0], songsTab);
    waitFor(QStringLiteral("the song from the Songs screen"),
        [&] { return title(player.currentSong()) == uploads[0] && player.isPlaying() && player.currentTime() >= 0.5; });
    say(QStringLiteral("songs %1|%2").arg(title(player.currentSong()), player.playlistTitle()));
    expect("quit");
    return 0;
}
