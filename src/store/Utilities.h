#pragma once

#include <QString>

// Operations of the app's screens that belong to no screen. Never instantiated.
class Utilities {
public:
    Utilities() = delete;

    // Removes the song file Documents/Transfer/<named>. The name must be one plain file name
    // (not "", "." or "..", no "/" and no control character) of a regular file; anything else,
    // and any failure, is printed and removes nothing.
    static void deleteSongFile(const QString& named);

    // Whether the network can be reached now. Main thread.
    [[nodiscard]] static bool isNetworkReachable();

    // Counts an appearance of the tab frame for the app's version (a new version starts again at
    // 1), allows the app-open ad, and asks for a store review at every third count when a window
    // is active. Without an application version it does nothing.
    static void recordLaunchAndRequestReview();
};
