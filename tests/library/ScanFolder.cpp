// The library scan in a process of its own: scans the folder given as the Songs list does and
// prints how many songs it found, for the test that reads what a scan writes to standard error.

#include "library/LibraryScan.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    std::printf("%lld\n", static_cast<long long>(allSongs(QString::fromLocal8Bit(argv[1])).size()));
    return 0;
}
