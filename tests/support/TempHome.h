#pragma once

#include "platform/core/UserDefaults.h"

#include <QString>
#include <QTemporaryDir>

#include <optional>

// Points TUNEVALE_HOME, and with it the standard preferences, at a fresh temporary folder for the
// life of the object; the previous home comes back afterwards.
class TempHome {
public:
    TempHome();
    ~TempHome();

    [[nodiscard]] QString path() const { return dir_.path(); }
    [[nodiscard]] QString documents() const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    TempHome* outer_;
    std::optional<UserDefaults> defaults_;
};
