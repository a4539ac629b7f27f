#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

// The "/list" answer for `directory` as compact JSON: {"folders":[names],"files":[{"name","size"}]}.
// Entries come in code-point order of their names; hidden ones never show. Sub-folders are
// named only in a top-level listing, and only files with an accepted extension are listed.
// None when the directory cannot be read.
[[nodiscard]] std::optional<QByteArray> transferListing(
    const QString& directory, bool topLevel, const QSet<QString>& extensions);
