-- The database shipped with the app and copied into Documents on first launch.
-- Playlist ids are never reused, so a new playlist cannot inherit a deleted one's songs.
CREATE TABLE Playlists (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT
);

CREATE TABLE Songs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT,
    playlistsId INTEGER REFERENCES Playlists(id) ON DELETE CASCADE
);

CREATE TABLE Favorite (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT
);
