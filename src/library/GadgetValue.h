#pragma once

#include <QMetaType>
#include <QVariant>

#include <optional>

// The value a QVariant from QML holds when it is a T, as C++ handed it out; none otherwise
// (undefined, null, or any other value).
template <typename T> [[nodiscard]] std::optional<T> gadgetValue(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return *static_cast<const T*>(value.constData());
}
