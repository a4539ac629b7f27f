#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <ostream>

// Readable Qt values in test failure messages; included into every test file by the build.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "[\"" << l.join("\", \"").toStdString() << "\"]";
}
inline void PrintTo(const QUrl& u, std::ostream* os)
{
    *os << u.toString().toStdString();
}
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.width() << 'x' << r.height() << '+' << r.x() << '+' << r.y();
}
