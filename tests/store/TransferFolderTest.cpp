/*
 * Checks that FileManager::transferFolderURL points at a Transfer folder in the home's documents
 * folder, making that folder when it is missing, accepting whatever item already has that name,
 * and giving no URL when no home can exist.
 */
#include "store/TransferFolder.h"

#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
TEST(TransferFolder, IsMadeInDocumentsWhenMissing)
{
    TempHome home;
    const auto url = FileManager::transferFolderURL();
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toLocalFile(), QDir(home.documents()).filePath(QStringLiteral("Transfer")));
    EXPECT_TRUE(QFileInfo(url->toLocalFile()).isDir());
}

TEST(TransferFolder, TakesWhateverStandsAtItsName)
{
    TempHome home;
    const QString path = QDir(home.documents()).filePath(QStringLiteral("Transfer"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(FileManager::transferFolderURL(), QUrl::fromLocalFile(path));
    EXPECT_TRUE(QFileInfo(path).isFile());
}

// A plain file stands where the home's parent folder should be, so no documents folder can be made
// below it and no URL comes back.
TEST(TransferFolder, IsNoneWithoutDocuments)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray previous = qgetenv("TUNEVALE_HOME");
    qputenv("TUNEVALE_HOME", dir.filePath(QStringLiteral("file/home")).toUtf8());
    EXPECT_EQ(FileManager::transferFolderURL(), std::nullopt);
    // Puts back the variable's earlier value so later tests see the home they started with.
    qputenv("TUNEVALE_HOME", previous);
}
} // namespace
