/*
 * Fills a caller's parser with help, options and positional arguments, processes the running
 * application's command line and answers its positional arguments.
 */
#include "BenchCommandLine.h"

#include <QCoreApplication>

QStringList parseBenchCommandLine(QCommandLineParser& parser, const QString& description,
    const QList<BenchArgument>& positional, const QList<QCommandLineOption>& options, const QCommandLineOption* alone)
{
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    for (const auto& [name, what] : positional)
        parser.addPositionalArgument(name, what);
    parser.addOptions(options);
    parser.process(*QCoreApplication::instance());
    // When `alone` is given, the count check is skipped; otherwise a wrong count prints the help
    // and exits with status 2.
    if (!(alone && parser.isSet(*alone)) && parser.positionalArguments().size() != positional.size())
        parser.showHelp(2);
    return parser.positionalArguments();
}
