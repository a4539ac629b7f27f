#pragma once

#include <QList>
#include <QString>

// What the benchmarks that run the app share: a home in which the app has been used before, a
// song store made of links to the generated library, and the median of their figures.

// Settings of a home in which the onboarding and consent were answered: the first screen is the
// Songs tab, and the sample songs are not copied in.
void prepareHome(const QString& home);

// Links the library's files into the home's song store, copying where a link cannot be made; with
// `copies` above one, each copy goes into a folder of its own ("Copy 1", ...). With a `limit`, only
// that many songs go in.
[[nodiscard]] bool fillSongStore(const QString& home, const QString& library, int copies = 1, qsizetype limit = -1);

double median(QList<double> values);
