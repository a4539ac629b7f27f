#include "platform/audio/AudioPlayer.h"

#include <QCoreApplication>
#include <QTextStream>

// Plays one file from start to end through the app's audio player, then quits: the process
// whose instructions the playback benchmark counts.
namespace {
struct QuitAtEnd final : AudioPlayerDelegate {
    void audioPlayerDidFinishPlaying(AudioPlayer*, bool) override { QCoreApplication::exit(0); }
    void audioPlayerDecodeErrorDidOccur(AudioPlayer*, const QString& error) override
    {
        QTextStream(stderr) << error << '\n';
        QCoreApplication::exit(1);
    }
};
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: playback_driver FILE\n";
        return 2;
    }
    QString error;
    auto player = AudioPlayer::make(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])), &error);
    if (!player) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    QuitAtEnd quitAtEnd;
    player->setDelegate(&quitAtEnd);
    player->play();
    return QCoreApplication::exec();
}
