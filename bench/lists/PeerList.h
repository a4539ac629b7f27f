#pragma once

#include "store/songInfoModel.h"

#include <QObject>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

// The peer of the Songs list in stock Qt: the same rows in a QStandardItemModel, searched and sorted
// by a QSortFilterProxyModel on the role of the chosen field, as the Qt documentation shows it.
class PeerList : public QObject {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
    Q_PROPERTY(QString subtitleRole READ subtitleRole NOTIFY sortChanged)
    Q_PROPERTY(bool ascending READ ascending NOTIFY sortChanged)
public:
    explicit PeerList(const QList<songInfoModel>& songs, QObject* parent = nullptr);

    [[nodiscard]] QAbstractItemModel* rows() { return &proxy_; }
    [[nodiscard]] QString subtitleRole() const;
    [[nodiscard]] bool ascending() const { return order_ == Qt::AscendingOrder; }

    Q_INVOKABLE void search(const QString& text);
    // The field by its place among Name, Title, Date, Album, Artist, Genre.
    Q_INVOKABLE void sortBy(int field);
    Q_INVOKABLE void flip();

signals:
    void sortChanged();

private:
    void sort();

    QStandardItemModel source_;
    QSortFilterProxyModel proxy_;
    int field_ = 0;
    Qt::SortOrder order_ = Qt::AscendingOrder;
};
