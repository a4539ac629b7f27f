#pragma once

#include "store/songInfoModel.h"

#include <QVariantMap>

// songInfoModel as published to QML and compared by the published state.
[[nodiscard]] bool sameSongInfo(const songInfoModel& a, const songInfoModel& b);
// The record's fields by name; a field the record lacks is left out.
[[nodiscard]] QVariantMap songInfoValue(const songInfoModel& song);
