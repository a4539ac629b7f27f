/*
 * Reads the route's variant for QML: the case name by index, the first carried string, and a
 * screen title with a fallback.
 */
#include "import/CloudRoute.h"

QString CloudRoute::kind() const
{
    // The names follow the order of the variant's alternatives. The static_assert checks only that
    // the counts match.
    static const QString names[] = { QStringLiteral("transfer"), QStringLiteral("dropboxFolder"),
        QStringLiteral("driveFolder"), QStringLiteral("oneDriveFolder") };
    static_assert(std::size(names) == std::variant_size_v<Value>);
    return names[value_.index()];
}

QString CloudRoute::folder() const
{
    return std::visit(
        [](const auto& value) {
            // Transfer's fields() is an empty tuple, so it yields an empty string; the other cases
            // give their first field.
            if constexpr (std::tuple_size_v<decltype(value.fields())> == 0)
                return QString();
            else
                return std::get<0>(value.fields());
        },
        value_);
}

QString CloudRoute::screenTitle() const
{
    const auto orName = [](const QString& title, const char* service) {
        return title.isEmpty() ? QString::fromLatin1(service) : title;
    };
    if (const auto* dropbox = std::get_if<DropboxFolder>(&value_))
        return orName(dropbox->title, "Dropbox");
    // An empty Drive title stays empty, with no fallback.
    if (const auto* drive = std::get_if<DriveFolder>(&value_))
        return drive->title;
    if (const auto* oneDrive = std::get_if<OneDriveFolder>(&value_))
        return orName(oneDrive->title, "OneDrive");
    return {};
}
