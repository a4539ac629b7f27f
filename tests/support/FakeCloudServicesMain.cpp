// The fakes of Dropbox, Google Drive and OneDrive on 127.0.0.1, for trying the sign-ins in the
// running app by hand. Each holds one folder with one generated song of 30 seconds. Prints the
// environment that points the app at them as shell exports, then logs to standard error what
// each fake is asked and what it refuses, until it is killed. SIGUSR1 revokes every sign-in, as
// the user would on each service's account page; SIGUSR2 turns Google Drive's listing to 503 and
// back.
#include "generator/AudioFixture.h"
#include "support/FakeCloudFolders.h"
#include "support/FakeGoogleServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {
struct Service {
    const char* name;
    QByteArray song;
    double toneHz;
    std::function<std::unique_ptr<FakeOAuthServer>(const QByteArray& name, const QByteArray& song)> serve;
};

// A fake and how much of its log has been printed.
struct Running {
    const char* name;
    std::unique_ptr<FakeOAuthServer> fake;
    qsizetype callsShown = 0;
    qsizetype refusalsShown = 0;
};

// A song of 30 seconds of one tone, as a file named `name` holds it; empty when it cannot be made.
QByteArray generatedSong(const QByteArray& name, double toneHz)
{
    const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QString::fromUtf8(name));
    const QString failure = writeAudioFixture(path, AudioFixture { .durationSeconds = 30.0, .toneHz = toneHz });
    QFile file(path);
    if (!failure.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", name.constData(), qPrintable(failure));
        return {};
    }
    return file.readAll();
}

std::atomic<bool> revokeAsked { false };
std::atomic<bool> outageToggleAsked { false };

void printNew(const char* service, const char* kind, const QStringList& lines, qsizetype& shown)
{
    for (; shown < lines.size(); ++shown)
        std::fprintf(stderr, "%s %s: %s\n", service, kind, qPrintable(lines[shown]));
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const Service services[] = {
        { "Dropbox", "Dropbox Tone.mp3", 440.0, serveDropboxFolder },
        { "GoogleDrive", "Google Drive Tone.mp3", 550.0, serveGoogleDriveFolder },
        { "OneDrive", "OneDrive Tone.mp3", 660.0, serveOneDriveFolder },
    };
    // Read by the fakes' threads: it outlives them.
    std::atomic<bool> driveOutage { false };
    std::vector<Running> running;
    std::signal(SIGUSR1, [](int) { revokeAsked = true; });
    std::signal(SIGUSR2, [](int) { outageToggleAsked = true; });
    for (const Service& service : services) {
        const QByteArray song = generatedSong(service.song, service.toneHz);
        if (song.isEmpty())
            return 1;
        running.push_back({ service.name, service.serve(service.song, song) });
        if (auto* google = dynamic_cast<FakeGoogleServer*>(running.back().fake.get()))
            google->listFiles = [&driveOutage, listed = google->listFiles](const HttpRequest& request) {
                return driveOutage ? jsonResponse(503, R"({"error":{"code":503,"message":"Backend Error"}})")
                                   : listed(request);
            };
        for (const auto& [name, value] : running.back().fake->environment())
            std::printf("export %s='%s'\n", name.constData(), qPrintable(value));
    }
    std::fflush(stdout);

    QTimer log;
    QObject::connect(&log, &QTimer::timeout, [&running, &driveOutage] {
        if (revokeAsked.exchange(false)) {
            for (Running& service : running)
                service.fake->revokeGrant();
            std::fprintf(stderr, "every sign-in revoked\n");
        }
        if (outageToggleAsked.exchange(false))
            std::fprintf(stderr, "GoogleDrive listing: %s\n", (driveOutage = !driveOutage) ? "503" : "200");
        for (Running& service : running) {
            printNew(service.name, "call", service.fake->calls(), service.callsShown);
            printNew(service.name, "refused", service.fake->refusals(), service.refusalsShown);
        }
    });
    log.start(200);
    return application.exec();
}
