#pragma once

#include "support/LibraryHome.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// A library for the screens to show, in the app's home (TUNEVALE_HOME): its installed database and
// the playback state the screens share, and audio files written into the store on demand. QML tests and the screenshot
// command reach it as the context property `library`.
class LibraryHarness : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString transfer READ transfer CONSTANT)
public:
    LibraryHarness();
    ~LibraryHarness() override;

    [[nodiscard]] QString transfer() const;

    // Empties the store and the three tables; the sample songs are not copied again.
    Q_INVOKABLE void reset();
    // Writes a second of tagged audio at `relative` in the store: `tags` maps title, artist,
    // album and genre; `cover`, when given, is the colour of its embedded artwork.
    Q_INVOKABLE QString writeSong(const QString& relative, const QVariantMap& tags = {}, const QString& cover = {});
    // An empty file: a song whose details all read "unknown".
    Q_INVOKABLE QString touch(const QString& relative);
    [[nodiscard]] Q_INVOKABLE bool exists(const QString& relative) const;
    // Runs a statement on the app's database; a query gives its rows' first column as text.
    Q_INVOKABLE bool exec(const QString& sql, const QVariantList& values = {});
    [[nodiscard]] Q_INVOKABLE QStringList query(const QString& sql, const QVariantList& values = {}) const;
    // "FirstTimeOpen": true once the sample songs were offered, so that loads copy them no more.
    Q_INVOKABLE void setFirstTimeOpen(bool value);

private:
    LibraryHome home_;
};
