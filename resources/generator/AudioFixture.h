#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

#include <functional>

// Audio files for the sample songs, tests and benchmarks, written with FFmpeg's own encoders and muxers. The file
// name's extension picks the container and its default codec (mp3, flac, m4a, wav, aac, ac3,
// aiff, au, caf, w64, ...).
struct AttachedPicture {
    enum class Format { Jpeg, Png };
    QByteArray data;
    Format format = Format::Png;
};

struct AudioFixture {
    double durationSeconds = 1.0;
    // FFmpeg's name of the encoder; when empty, the container's default codec.
    QString encoder {};
    double toneHz = 440.0;
    // When set, gives each sample (seconds from the start, channel) in place of the tone.
    std::function<float(double, int)> signal {};
    int sampleRate = 44100;
    int channels = 2;
    // Written in order; a key may repeat where the container allows it.
    QList<QPair<QString, QString>> tags {};
    // Written in order as attached pictures; the data is stored as given, valid image or not.
    QList<AttachedPicture> pictures {};
};

// Writes the file, replacing any file at `path`. Answers an empty string on success, else what
// failed.
QString writeAudioFixture(const QString& path, const AudioFixture& fixture = {});

// `image` encoded as the picture format asks; `quality` as QImage::save takes it.
AttachedPicture encodedPicture(
    const QImage& image, AttachedPicture::Format format = AttachedPicture::Format::Png, int quality = -1);

// A square of `side` pixels shaded from `from` at the top left to `to` at the bottom right: the
// ground of generated covers.
QImage diagonalGradient(int side, QColor from, QColor to);

// A plain image of one colour, encoded as the picture format asks.
AttachedPicture solidPicture(QSize size, QColor color, AttachedPicture::Format format = AttachedPicture::Format::Png);
