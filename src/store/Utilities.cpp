/*
 * Implements the app-wide helpers: deleting one song file from the transfer folder after checking
 * its name and its type, reading reachability from the shared monitor, and counting launches per
 * version to decide when to ask for a review. Deletion and the launch count return quietly or
 * print to the console when something fails; nothing is reported back to the caller.
 */
#include "store/Utilities.h"

#include "platform/ads/AppStore.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Console.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/PresentationStack.h"
#include "store/TransferFolder.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {
bool isPlainFileName(const QString& name)
{
    // Other_Control is the Unicode Cc category, which covers C0, DEL and C1.
    const bool hasControl
        = std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    // These checks keep the name inside the folder: "..", "." and anything with a "/", such as
    // "../x", are refused before a path is built.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !hasControl;
}
} // namespace

void Utilities::deleteSongFile(const QString& named)
{
    if (!isPlainFileName(named)) {
        Console::print(QStringLiteral("Refused to delete a song file: the name is not a single file name."));
        return;
    }
    const auto documents = documentsDirectory();
    if (!documents)
        return;
    const QString path = QDir(*documents).filePath(transferFolderName + u'/' + named);
    const auto attributes = FileAttributes::ofItem(path);
    if (!attributes) {
        Console::print(QStringLiteral("Could not delete the song file %1: no such file.").arg(path));
        return;
    }
    // A folder or anything else that is not a regular file at that name is refused rather than
    // removed.
    if (attributes->type != FileAttributes::Type::Regular) {
        Console::print(QStringLiteral("Could not delete the song file %1: not a regular file.").arg(path));
        return;
    }
    // unlink(2): even if a folder took the file's place meanwhile, it would not be removed.
    QFile file(path);
    if (!file.remove())
        Console::print(QStringLiteral("Could not delete the song file %1: %2").arg(path, file.errorString()));
}

bool Utilities::isNetworkReachable()
{
    return Reachability::shared().isReachable();
}

void Utilities::recordLaunchAndRequestReview()
{
    const QString version = BuildSettings::applicationVersion();
    if (version.isEmpty())
        return;
    UserDefaults& defaults = UserDefaults::standard();
    const QString countKey = QStringLiteral("APP_OPENED_COUNT");
    const QString versionKey = QStringLiteral("lastVersionPromptedForReviewKey");
    qint64 count = defaults.integerForKey(countKey);
    // When the stored version differs from the running one, the count restarts from zero. After an
    // update, launches count 1, 2, 3 again, and the third one asks.
    if (defaults.stringForKey(versionKey) != version) {
        defaults.setValue(versionKey, version);
        count = 0;
    }
    const qint64 opened = count + 1;
    defaults.setValue(countKey, opened);
    defaults.setValue(QStringLiteral("ShowOpenAd"), true);
    // Only counts of 3, 6, 9 and so on go on to ask. The count and the ad flag are saved either
    // way.
    if (opened % 3 != 0)
        return;
    // With no active foreground window the request is skipped, but the count has already advanced.
    if (QWindow* scene = PresentationStack::shared().foregroundActiveWindow())
        AppStore::shared().requestReview(scene);
}
