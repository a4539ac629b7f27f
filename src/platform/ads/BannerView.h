#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The ads SDK's banner view of 320 × 50 points: once loaded for its ad unit it shows the test ad
// network's placeholder creative, clearly labelled "Test Ad"; until then, or when the load fails,
// it shows nothing. The root view controller is the screen it would open a clicked ad from.
class BannerView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString adUnitID READ adUnitID WRITE setAdUnitID NOTIFY adUnitIDChanged)
    Q_PROPERTY(QObject* rootViewController READ rootViewController WRITE setRootViewController NOTIFY
            rootViewControllerChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY isLoadedChanged)
public:
    explicit BannerView(QQuickItem* parent = nullptr);

    [[nodiscard]] QString adUnitID() const { return adUnitID_; }
    void setAdUnitID(const QString& adUnitID);
    [[nodiscard]] QObject* rootViewController() const { return rootViewController_; }
    void setRootViewController(QObject* controller);
    [[nodiscard]] bool isLoaded() const { return isLoaded_; }

    // Sends one plain ad request for the ad unit.
    Q_INVOKABLE void load();

    void paint(QPainter* painter) override;

signals:
    void adUnitIDChanged();
    void rootViewControllerChanged();
    void isLoadedChanged();

private:
    QString adUnitID_;
    QPointer<QObject> rootViewController_;
    bool isLoaded_ = false;
};
