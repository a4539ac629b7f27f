#pragma once

#include "platform/mediacontrols/NowPlayingInfoCenter.h"
#include "platform/mediacontrols/RemoteCommandCenter.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Publishes the remote commands and the Now Playing information as an MPRIS2 media player on a
// D-Bus connection, so that desktop media keys and media controls drive the app. The D-Bus
// adaptors are generated from the interface descriptions beside this file; they call the
// members below by their D-Bus names.
class MprisService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool CanQuit READ CanQuit CONSTANT)
    Q_PROPERTY(bool CanRaise READ CanRaise CONSTANT)
    Q_PROPERTY(bool HasTrackList READ HasTrackList CONSTANT)
    Q_PROPERTY(QString Identity READ Identity CONSTANT)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes CONSTANT)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes CONSTANT)
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate CONSTANT)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume CONSTANT)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ Rate CONSTANT)
    Q_PROPERTY(double MaximumRate READ Rate CONSTANT)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl CONSTANT)
public:
    static inline const QString serviceName = QStringLiteral("org.mpris.MediaPlayer2.tunevale");
    static inline const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");

    MprisService(RemoteCommandCenter& commands, NowPlayingInfoCenter& nowPlaying, QObject* parent = nullptr);
    ~MprisService() override;

    // Registers the player on `connection`; false when it is not connected or no name is free.
    bool publish(QDBusConnection connection);
    [[nodiscard]] QString publishedName() const { return publishedName_; }

    [[nodiscard]] bool CanQuit() const { return false; }
    [[nodiscard]] bool CanRaise() const { return false; }
    [[nodiscard]] bool HasTrackList() const { return false; }
    [[nodiscard]] QString Identity() const { return QStringLiteral("Tunevale"); }
    [[nodiscard]] QStringList SupportedUriSchemes() const { return {}; }
    [[nodiscard]] QStringList SupportedMimeTypes() const { return {}; }
    [[nodiscard]] QString PlaybackStatus() const;
    [[nodiscard]] double Rate() const { return 1.0; }
    [[nodiscard]] QVariantMap Metadata() const;
    [[nodiscard]] double Volume() const { return 1.0; }
    // Microseconds.
    [[nodiscard]] qlonglong Position() const;
    [[nodiscard]] bool CanGoNext() const;
    [[nodiscard]] bool CanGoPrevious() const;
    [[nodiscard]] bool CanPlay() const;
    [[nodiscard]] bool CanPause() const;
    [[nodiscard]] bool CanSeek() const;
    [[nodiscard]] bool CanControl() const { return true; }

    void Raise() { }
    void Quit() { }
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    // The app has no stopped state of its own: stopping pauses.
    void Stop();
    void Play();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    void OpenUri(const QString&) { }

signals:
    void Seeked(qlonglong position);

private:
    void dispatch(RemoteCommandCenter::Command command, std::optional<double> positionTime = std::nullopt);
    void moveTo(double seconds);
    void nowPlayingChanged();
    // Announces the playback status when it differs from the last one announced.
    void announceStatus();
    void announce(const QVariantMap& changed);
    [[nodiscard]] QDBusObjectPath trackId() const;
    void storeArtwork();

    RemoteCommandCenter& commands_;
    NowPlayingInfoCenter& nowPlaying_;
    QDBusConnection connection_;
    QString publishedName_;
    QString announcedStatus_;
    QVariantMap announcedMetadata_;
    // A new number for each song, named by its title and length.
    quint64 trackNumber_ = 0;
    std::optional<QString> trackTitle_;
    std::optional<double> trackLength_;
    qint64 artworkKey_ = 0;
    QString artworkPath_;
};
