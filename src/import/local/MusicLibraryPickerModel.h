#pragma once

#include "platform/audio/MediaLibrary.h"
#include "platform/core/BackgroundTasks.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The music-library picker's list: the library's items whose title, artist or album holds the
// search text, each with whether it is picked. Items are read off the main thread when the model
// is made; picks survive changes of the search.
class MusicLibraryPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int pickedCount READ pickedCount NOTIFY pickedCountChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1, ArtistRole, AlbumRole, DurationRole, PickedRole };

    explicit MusicLibraryPickerModel(QObject* parent = nullptr);
    MusicLibraryPickerModel(QString folder, BackgroundRunner runner, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    [[nodiscard]] int pickedCount() const { return int(picked_.size()); }
    [[nodiscard]] bool isLoading() const { return isLoading_; }

    Q_INVOKABLE void toggle(int row);
    // The picked items in the order they were picked, each a MediaItem in a QVariant.
    Q_INVOKABLE [[nodiscard]] QVariantList pickedItems() const;

signals:
    void searchTextChanged();
    void pickedCountChanged();
    void isLoadingChanged();

private:
    void publish(QList<MediaItem> items);
    void filter();

    QList<MediaItem> items_;
    // Indexes into items_ of the rows shown.
    QList<qsizetype> shown_;
    // Indexes into items_, in picking order.
    QList<qsizetype> picked_;
    QString searchText_;
    bool isLoading_ = true;
};
