#pragma once

#include "platform/core/StagingFiles.h"
#include "support/TestFiles.h"

// The staging files under `folder`, as treeContents describes them (name and whether it has bytes).
inline QStringList stagingFiles(const QString& folder)
{
    QStringList found;
    for (const QString& entry : treeContents(folder)) {
        const QString name = entry.section(u':', 0, 0).section(u'/', -1);
        if (name.startsWith(QLatin1String(stagingPrefix)) || name.startsWith(QLatin1String(uploadPrefix)))
            found.append(entry);
    }
    return found;
}
