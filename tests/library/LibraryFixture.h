#pragma once

#include "store/AppDatabase.h"
#include "support/HeldLoads.h"
#include "support/LibraryHome.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

// A temporary store with a real database and the playback state the screens share, as in the
// app.
class LibraryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        transfer = home.documents() + "/Transfer";
        QDir().mkpath(transfer);
    }

    // An empty file is enough where only names matter: its record reads "unknown".
    QString touch(const QString& relative)
    {
        const QString path = transfer + "/" + relative;
        EXPECT_TRUE(writeTestFile(path));
        return path;
    }

    TempHome home;
    QString transfer;
    LibraryHome library;
};
