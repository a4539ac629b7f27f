#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

#include <tuple>
#include <variant>

// The one kind of value on the Import tab's navigation stack: the Wi-Fi transfer screen or one
// folder of Dropbox, Google Drive or OneDrive. It carries only what its screen needs to be made;
// the hub's destination builder turns it into that screen. QML reads `kind`, the case's name, and
// what the screen is made with: `folder` and `screenTitle`.
class CloudRoute {
    Q_GADGET
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString folder READ folder CONSTANT)
    Q_PROPERTY(QString screenTitle READ screenTitle CONSTANT)
public:
    struct Transfer {
        [[nodiscard]] auto fields() const { return std::tie(); }
        friend bool operator==(const Transfer&, const Transfer&) = default;
    };
    struct DropboxFolder {
        QString path; // empty for the Dropbox root
        QString title;
        [[nodiscard]] auto fields() const { return std::tie(path, title); }
        friend bool operator==(const DropboxFolder&, const DropboxFolder&) = default;
    };
    struct DriveFolder {
        QString folderId; // "root" for the Drive root
        QString title;
        [[nodiscard]] auto fields() const { return std::tie(folderId, title); }
        friend bool operator==(const DriveFolder&, const DriveFolder&) = default;
    };
    struct OneDriveFolder {
        QString itemId; // "root" for the OneDrive root
        QString title;
        [[nodiscard]] auto fields() const { return std::tie(itemId, title); }
        friend bool operator==(const OneDriveFolder&, const OneDriveFolder&) = default;
    };
    using Value = std::variant<Transfer, DropboxFolder, DriveFolder, OneDriveFolder>;

    // `transfer`; a value type for QML needs a default.
    CloudRoute() = default;

    [[nodiscard]] static CloudRoute transfer() { return CloudRoute(Transfer {}); }
    [[nodiscard]] static CloudRoute dropboxFolder(const QString& path, const QString& title)
    {
        return CloudRoute(DropboxFolder { path, title });
    }
    [[nodiscard]] static CloudRoute driveFolder(const QString& folderId, const QString& title)
    {
        return CloudRoute(DriveFolder { folderId, title });
    }
    [[nodiscard]] static CloudRoute oneDriveFolder(const QString& itemId, const QString& title)
    {
        return CloudRoute(OneDriveFolder { itemId, title });
    }

    [[nodiscard]] const Value& value() const { return value_; }
    // "transfer", "dropboxFolder", "driveFolder" or "oneDriveFolder".
    [[nodiscard]] QString kind() const;
    // The Dropbox path, the Drive folder id or the OneDrive item id; empty for `transfer`.
    [[nodiscard]] QString folder() const;
    // The title carried; an empty one names the service for Dropbox and OneDrive, and stays empty
    // for Drive. Empty for `transfer`, whose screen names itself.
    [[nodiscard]] QString screenTitle() const;

    // Equal when of the same case carrying equal strings.
    friend bool operator==(const CloudRoute&, const CloudRoute&) = default;
    // The case, then the strings it carries in their declared order.
    friend size_t qHash(const CloudRoute& route, size_t seed = 0)
    {
        return std::visit(
            [&](const auto& value) {
                return std::apply(
                    [&](const auto&... fields) { return qHashMulti(seed, route.value_.index(), fields...); },
                    value.fields());
            },
            route.value_);
    }

private:
    explicit CloudRoute(Value value)
        : value_(std::move(value))
    { }

    Value value_;
};
