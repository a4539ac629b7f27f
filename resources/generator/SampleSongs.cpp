// Writes the two sample songs that a new library starts with: short original pieces, synthesised
// here, with tags and cover art drawn here.
#include "generator/AudioFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
// One song made here: its file name and tags, a loop of 16 notes played one per beat at its tempo
// above its root pitch, and the two colours of its cover.
struct Piece {
    const char* fileName;
    const char* title;
    const char* genre;
    double beatsPerMinute;
    std::array<int, 16> notes; // semitones from the root, one per beat; -99 is a rest
    double rootHz;
    QColor from, to;
};

const Piece pieces[] = {
    { "Morning Walk.mp3", "Morning Walk", "Ambient", 96, { 0, 4, 7, 12, 7, 4, 0, -99, 2, 5, 9, 14, 9, 5, 2, -99 },
        261.63, QColor(0xff, 0xb3, 0x47), QColor(0xff, 0x5e, 0x8a) },
    { "Evening Lights.mp3", "Evening Lights", "Chillout", 72, { 0, 3, 7, 10, 7, 3, -99, 0, -2, 2, 5, 9, 5, 2, -99, -2 },
        220.0, QColor(0x3a, 0x2f, 0x8f), QColor(0x12, 0x9c, 0xc4) },
};

constexpr double durationSeconds = 16.0;

// A soft plucked voice: two partials under a fast attack and an exponential decay per beat.
float voice(const Piece& piece, double t, int channel)
{
    const double beat = 60.0 / piece.beatsPerMinute;
    // The beat count wraps at 16, so the pattern repeats for the whole duration.
    const auto index = static_cast<std::size_t>(t / beat) % piece.notes.size();
    const int note = piece.notes[index];
    if (note == -99)
        return 0.0f;
    const double local = std::fmod(t, beat);
    // Equal temperament: note 12 doubles the root, and note 7 multiplies it by about 1.498.
    const double hz = piece.rootHz * std::pow(2.0, note / 12.0);
    // Full level after 1/80 s (12.5 ms), then down to e^-3, about 5%, by the end of the beat.
    const double envelope = std::min(1.0, local * 80.0) * std::exp(-3.0 * local / beat);
    const double tone = std::sin(2 * std::numbers::pi * hz * t) + 0.3 * std::sin(4 * std::numbers::pi * hz * t);
    // Beats alternate sides: the left channel plays at 1.0 on even beats and 0.8 on odd ones, the
    // right at 0.8 and 1.0.
    const double pan = channel == 0 ? 1.0 - 0.2 * (index % 2) : 0.8 + 0.2 * (index % 2);
    // The peak is at most 0.25 × 1.3, so samples stay well inside ±1.
    return static_cast<float>(0.25 * envelope * tone * pan);
}

AttachedPicture cover(const Piece& piece)
{
    QImage image = diagonalGradient(600, piece.from, piece.to);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Four white circles on a 600-pixel square, radius 220 down to 70, each more opaque than the
    // last, stacked so the centre gets lighter.
    for (int ring = 0; ring < 4; ++ring) {
        painter.setBrush(QColor(255, 255, 255, 40 + ring * 25));
        const int r = 220 - ring * 50;
        painter.drawEllipse(QPoint(300, 300), r, r);
    }
    painter.end();
    return encodedPicture(image);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    for (const Piece& piece : pieces) {
        AudioFixture fixture;
        fixture.durationSeconds = durationSeconds;
        // piece refers into the static table, so the capture outlives the call.
        fixture.signal = [&piece](double t, int channel) { return voice(piece, t, channel); };
        fixture.tags = { { "title", piece.title }, { "artist", "Tunevale" }, { "album", "Tunevale Samples" },
            { "genre", piece.genre } };
        fixture.pictures = { cover(piece) };
        const QString error
            = writeAudioFixture(QDir(QString::fromLocal8Bit(argv[1])).filePath(piece.fileName), fixture);
        // Stops at the first song that fails; songs written before it stay.
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", piece.fileName, qPrintable(error));
            return 1;
        }
    }
    return 0;
}
