#pragma once

#include "support/FakeOAuthServer.h"

#include <QByteArray>

#include <memory>

// Each service's fake holding one folder with one song, `name` with the bytes `song`, listed and
// downloaded as the service does. The Google Drive file's id is "song".
[[nodiscard]] std::unique_ptr<FakeOAuthServer> serveDropboxFolder(const QByteArray& name, const QByteArray& song);
[[nodiscard]] std::unique_ptr<FakeOAuthServer> serveGoogleDriveFolder(const QByteArray& name, const QByteArray& song);
[[nodiscard]] std::unique_ptr<FakeOAuthServer> serveOneDriveFolder(const QByteArray& name, const QByteArray& song);
