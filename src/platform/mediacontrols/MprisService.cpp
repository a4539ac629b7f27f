/*
 * Publishes the app's playback on D-Bus as an MPRIS player: property reads come from
 * NowPlayingInfoCenter when asked, and player methods become RemoteCommandCenter commands.
 * publish() must succeed before anything is announced or artwork is written; until then announce()
 * and storeArtwork() return at once. The last Metadata and PlaybackStatus sent are remembered, so
 * each PropertiesChanged carries only what differs. The track id counts up whenever the title or
 * length changes, so SetPosition can tell an old track from the current one.
 */
#include "platform/mediacontrols/MprisService.h"

#include "MprisPlayerAdaptor.h"
#include "MprisRootAdaptor.h"
#include "platform/core/AppContainer.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QUrl>

#include <algorithm>

namespace {
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

qlonglong microseconds(double seconds)
{
    // Truncates toward zero: 2.5 s becomes 2,500,000 and 0.0000009 s becomes 0.
    return static_cast<qlonglong>(seconds * 1'000'000);
}
} // namespace

MprisService::MprisService(RemoteCommandCenter& commands, NowPlayingInfoCenter& nowPlaying, QObject* parent)
    : QObject(parent)
    , commands_(commands)
    , nowPlaying_(nowPlaying)
    , connection_(QString())
{
    // The adaptors become children of this object; they are what registerObject exports with
    // ExportAdaptors.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    connect(&nowPlaying_, &NowPlayingInfoCenter::nowPlayingInfoChanged, this, &MprisService::nowPlayingChanged);
    connect(&nowPlaying_, &NowPlayingInfoCenter::playerStateChanged, this, &MprisService::announceStatus);
    // Seeds the track number and the remembered state from what is already playing. Before publish
    // nothing is sent.
    nowPlayingChanged();
}

MprisService::~MprisService()
{
    if (!artworkPath_.isEmpty())
        QFile::remove(artworkPath_);
    if (publishedName_.isEmpty())
        return;
    // publishedName_ is set only by a successful publish, so connection_ is the live one here.
    connection_.unregisterService(publishedName_);
    connection_.unregisterObject(objectPath);
}

bool MprisService::publish(QDBusConnection connection)
{
    // The object is registered before any name is taken; when no name can be taken it is
    // unregistered again below.
    if (!connection.isConnected() || !connection.registerObject(objectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    // A second instance takes a name of its own, as media players do.
    const QString candidates[] = { serviceName,
        serviceName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid()) };
    for (const QString& name : candidates) {
        if (connection.registerService(name)) {
            connection_ = connection;
            publishedName_ = name;
            // Artwork could not be written before now, since storeArtwork skips while unpublished.
            storeArtwork();
            return true;
        }
    }
    connection.unregisterObject(objectPath);
    return false;
}

QString MprisService::PlaybackStatus() const
{
    switch (nowPlaying_.readPlayer().state) {
    case NowPlayingInfoCenter::PlaybackState::Playing:
        return QStringLiteral("Playing");
    case NowPlayingInfoCenter::PlaybackState::Paused:
        return QStringLiteral("Paused");
    case NowPlayingInfoCenter::PlaybackState::Stopped:
        break;
    }
    // Stopped and any other state read as "Stopped".
    return QStringLiteral("Stopped");
}

QDBusObjectPath MprisService::trackId() const
{
    if (!nowPlaying_.nowPlayingInfo())
        return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/tunevale/track/%1").arg(trackNumber_));
}

QVariantMap MprisService::Metadata() const
{
    // The track id is present even with nothing playing, as NoTrack.
    QVariantMap metadata { { QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId()) } };
    const auto& info = nowPlaying_.nowPlayingInfo();
    if (!info)
        return metadata;
    if (info->title)
        metadata.insert(QStringLiteral("xesam:title"), *info->title);
    if (info->artist)
        metadata.insert(QStringLiteral("xesam:artist"), QStringList { *info->artist });
    // Seconds become microseconds: 180.5 gives 180,500,000.
    if (info->playbackDuration)
        metadata.insert(QStringLiteral("mpris:length"), microseconds(*info->playbackDuration));
    if (!artworkPath_.isEmpty())
        metadata.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(artworkPath_).toString());
    return metadata;
}

qlonglong MprisService::Position() const
{
    return microseconds(nowPlaying_.readPlayer().position);
}

bool MprisService::CanGoNext() const
{
    return commands_.hasTarget(RemoteCommandCenter::Command::NextTrack);
}

bool MprisService::CanGoPrevious() const
{
    return commands_.hasTarget(RemoteCommandCenter::Command::PreviousTrack);
}

bool MprisService::CanPlay() const
{
    return commands_.hasTarget(RemoteCommandCenter::Command::Play);
}

bool MprisService::CanPause() const
{
    return commands_.hasTarget(RemoteCommandCenter::Command::Pause);
}

bool MprisService::CanSeek() const
{
    return commands_.hasTarget(RemoteCommandCenter::Command::ChangePlaybackPosition);
}

void MprisService::Next()
{
    dispatch(RemoteCommandCenter::Command::NextTrack);
}

void MprisService::Previous()
{
    dispatch(RemoteCommandCenter::Command::PreviousTrack);
}

void MprisService::Pause()
{
    dispatch(RemoteCommandCenter::Command::Pause);
}

void MprisService::PlayPause()
{
    // The command depends on the state read now: Playing gives Pause; Paused or Stopped gives
    // Play.
    const bool playing = nowPlaying_.readPlayer().state == NowPlayingInfoCenter::PlaybackState::Playing;
    dispatch(playing ? RemoteCommandCenter::Command::Pause : RemoteCommandCenter::Command::Play);
}

void MprisService::Stop()
{
    // Stop dispatches the same Pause command.
    Pause();
}

void MprisService::Play()
{
    dispatch(RemoteCommandCenter::Command::Play);
}

void MprisService::Seek(qlonglong offset)
{
    // The offset is relative and in microseconds: at 10 s, an offset of -15,000,000 gives -5 s,
    // which moveTo clamps to 0.
    moveTo(nowPlaying_.readPlayer().position + static_cast<double>(offset) / 1'000'000);
}

void MprisService::SetPosition(const QDBusObjectPath& track, qlonglong position)
{
    // A position for a song that no longer plays is stale.
    if (track != trackId())
        return;
    moveTo(static_cast<double>(position) / 1'000'000);
}

// Positions from outside stay within the song.
void MprisService::moveTo(double seconds)
{
    const auto& info = nowPlaying_.nowPlayingInfo();
    // A missing or negative duration gives a length of 0, so every position clamps to 0. With a
    // length of 200 s, 250 s becomes 200.
    const double length = info && info->playbackDuration ? std::max(*info->playbackDuration, 0.0) : 0.0;
    dispatch(RemoteCommandCenter::Command::ChangePlaybackPosition, std::clamp(seconds, 0.0, length));
    // Seeked reports the position read back after the command, not the requested one.
    emit Seeked(Position());
}

void MprisService::dispatch(RemoteCommandCenter::Command command, std::optional<double> positionTime)
{
    // A nullopt position is passed on for every command except ChangePlaybackPosition.
    commands_.dispatch({ command, positionTime });
    // Commands change the player without a new Now Playing update; its state is announced here.
    announceStatus();
}

void MprisService::announceStatus()
{
    const QString status = PlaybackStatus();
    // Repeating the same status sends nothing.
    if (status != announcedStatus_) {
        announcedStatus_ = status;
        announce({ { QStringLiteral("PlaybackStatus"), status } });
    }
}

void MprisService::nowPlayingChanged()
{
    const auto& info = nowPlaying_.nowPlayingInfo();
    const std::optional<QString> title = info ? info->title : std::nullopt;
    const std::optional<double> length = info ? info->playbackDuration : std::nullopt;
    // Only a new title or length makes a new track id. A change of artist or artwork keeps the id,
    // and SetPosition calls for it still apply.
    if (title != trackTitle_ || length != trackLength_) {
        trackTitle_ = title;
        trackLength_ = length;
        ++trackNumber_;
    }
    // Runs before Metadata() so that mpris:artUrl already names the current image.
    storeArtwork();

    QVariantMap changed;
    const QVariantMap metadata = Metadata();
    if (metadata != announcedMetadata_) {
        announcedMetadata_ = metadata;
        changed.insert(QStringLiteral("Metadata"), metadata);
    }
    const QString status = PlaybackStatus();
    if (status != announcedStatus_) {
        announcedStatus_ = status;
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    // Metadata and status changes go out together in one signal.
    if (!changed.isEmpty())
        announce(changed);
}

// MPRIS takes artwork as a URL: once published, the image is written to the caches folder
// while it shows.
void MprisService::storeArtwork()
{
    if (publishedName_.isEmpty())
        return;
    const auto& info = nowPlaying_.nowPlayingInfo();
    const QImage image = info && info->artwork ? *info->artwork : QImage();
    // cacheKey tells images apart; 0 stands for no image, so going from none to none does nothing.
    const qint64 key = image.isNull() ? 0 : image.cacheKey();
    if (key == artworkKey_)
        return;
    artworkKey_ = key;
    // Only one artwork file exists at a time; the previous one goes before the next is written.
    if (!artworkPath_.isEmpty())
        QFile::remove(artworkPath_);
    artworkPath_.clear();
    if (image.isNull())
        return;
    const QString folder = AppContainer::cachesPath() + QStringLiteral("/NowPlaying");
    // The file name carries the key, so new artwork gets a new URL and the Metadata counts as
    // changed.
    const QString path = folder + QStringLiteral("/artwork-%1.png").arg(key);
    if (AppContainer::makePrivateFolder(folder) && image.save(path, "PNG")) {
        // Access is limited to the owner, like the private folder it sits in.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        artworkPath_ = path;
    }
}

void MprisService::announce(const QVariantMap& changed)
{
    if (publishedName_.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        objectPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // PropertiesChanged takes the interface name, the changed properties and the names of
    // invalidated properties, here none.
    signal << playerInterface << changed << QStringList();
    connection_.send(signal);
}
