#include "import/CloudRoute.h"

QString CloudRoute::kind() const
{
    static const QString names[] = { QStringLiteral("transfer"), QStringLiteral("dropboxFolder"),
        QStringLiteral("driveFolder"), QStringLiteral("oneDriveFolder") };
    static_assert(std::size(names) == std::variant_size_v<Value>);
    return names[value_.index()];
}
