#include "import/cloud/GoogleDriveSession.h"

GoogleDriveSession& GoogleDriveSession::shared()
{
    static GoogleDriveSession session;
    return session;
}
