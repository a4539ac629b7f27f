#pragma once

#include <QString>

#include <optional>

// A song of the library: one audio file in the store. Every field is "unknown" where the file
// gives nothing.
struct songInfoModel {
    std::optional<QString> songTitle;
    std::optional<QString> songSize;
    std::optional<QString> songLength;
    std::optional<QString> songLink;
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<QString> genre;
    std::optional<QString> date;
    std::optional<QString> name;
};
