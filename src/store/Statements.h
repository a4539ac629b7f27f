/*
 * Holds the SQL text of each statement as a compile-time constant, with its "?" placeholders bound
 * by position in the order written. Songs link to a playlist through playlistsId. Songs and
 * favourites are matched by name, not by id.
 */
#pragma once

// Every statement the app runs, in one place, bound with "?" placeholders in order.
namespace Statements {
// The correlated subquery adds a `songcount` column to every playlist row, so a playlist with no
// songs still appears, with a count of 0.
inline constexpr const char* selectPlaylistsWithSongCount
    = "select playlists.*,(select count(*)from Songs as songs where songs.playlistsId=playlists.id) as songcount "
      "from Playlists as playlists";
inline constexpr const char* countPlaylistsNamed = "SELECT count(*) as count FROM Playlists WHERE name = ?";
inline constexpr const char* insertPlaylist = "insert into Playlists (name) values (?)";
inline constexpr const char* renamePlaylist = "update Playlists set name = ? WHERE id = ?";
inline constexpr const char* deletePlaylist = "DELETE from Playlists where id = ?";
inline constexpr const char* selectSongInPlaylist = "SELECT * FROM Songs WHERE name = ? AND playlistsId = ?";
inline constexpr const char* insertSongIntoPlaylist = "insert into Songs (name,playlistsId) values (?,?)";
inline constexpr const char* selectSongsOfPlaylist = "SELECT * FROM Songs WHERE playlistsId = ?";
// Binds the playlist id first and the name second, the reverse of selectSongInPlaylist's order.
inline constexpr const char* deleteSongFromPlaylist = "DELETE from Songs where playlistsId = ? AND name = ?";
inline constexpr const char* selectFavoriteNamed = "SELECT * FROM Favorite WHERE name = ?";
inline constexpr const char* insertFavorite = "insert into Favorite (name) values (?)";
inline constexpr const char* deleteFavoriteNamed = "DELETE from Favorite where name = ?";
inline constexpr const char* selectFavorites = "SELECT * FROM Favorite";
// Matches by name alone, so it removes the song from every playlist at once.
inline constexpr const char* deleteSongNamedFromPlaylists = "DELETE from Songs where name = ?";
inline constexpr const char* beginTransaction = "BEGIN";
inline constexpr const char* commitTransaction = "COMMIT";
} // namespace Statements
