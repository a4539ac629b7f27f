#pragma once

#include "platform/cloud/GoogleDriveService.h"

#include <QString>

#include <memory>

// The signed-in Drive service of the app, as the import hub installs it in the Google Drive session.
class GoogleDriveAPI {
public:
    explicit GoogleDriveAPI(std::shared_ptr<GoogleDriveService> driveService);

    // Every file of the folder that is not in the trash, all pages in one answer.
    void listFiles(const QString& folderId, GoogleDriveService::ListCompletion completion);

    const std::shared_ptr<GoogleDriveService> service;
};
