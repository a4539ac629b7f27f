#pragma once

class QNetworkAccessManager;

// The app's URL loading for plain requests that no sign-in session makes: one manager for the
// process, owned by the application object, with the time limit of cloud requests. Main thread.
[[nodiscard]] QNetworkAccessManager& sharedNetworkAccessManager();
