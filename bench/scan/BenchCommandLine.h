#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// A positional argument of a benchmark: its name and what it is.
using BenchArgument = std::pair<QString, QString>;

// Parses a benchmark's command line into `parser`: --help, `options`, and the positional arguments
// `positional` lists. Prints the help and exits when they are not all there, unless `alone` (one
// of `options`, which runs without them) is given. Answers the positional arguments.
QStringList parseBenchCommandLine(QCommandLineParser& parser, const QString& description,
    const QList<BenchArgument>& positional, const QList<QCommandLineOption>& options,
    const QCommandLineOption* alone = nullptr);
