#pragma once

#include <QString>

#include <optional>

// Whether a name from outside (a browser, a cloud listing, a picked file) may name a song file,
// and under which name the store keeps it. Any thread.

// Why the name cannot name a song file, in words an answer or an alert shows; none when it can:
// - a leading "." would hide the file from every list, so it could be neither played nor deleted;
// - a control character (C0, DEL or C1) can cut a name short or split a line;
// - a bidirectional control (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) shows the name as
//   another name and another type. The joiners emoji are made with (U+200C, U+200D) are kept.
[[nodiscard]] std::optional<QString> songFileNameFault(const QString& name);

// The name under which `folder` keeps `name`: in composed form (NFC), so that one look is one
// name, or the name of an entry already there in decomposed form (NFD), written before names were
// composed, which is the same name.
[[nodiscard]] QString songFileNameIn(const QString& folder, const QString& name);
