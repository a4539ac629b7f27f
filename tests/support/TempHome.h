#pragma once

#include <QString>
#include <QTemporaryDir>

// Points TUNEVALE_HOME at a fresh temporary folder for the life of the object. The standard
// preferences store is made once per process, so tests that need clean preferences clear the
// keys they use.
class TempHome {
public:
    TempHome();
    ~TempHome();

    [[nodiscard]] QString path() const { return dir_.path(); }
    [[nodiscard]] QString documents() const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};
