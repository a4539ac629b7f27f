#pragma once

#include "platform/ads/FullScreenAd.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

// The full-screen ad on screen, if any: the scene's ad layer draws it and offers its close button.
// The ad is kept alive and registered as the top-most presented screen until it is closed.
class FullScreenAdPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(FullScreenAd* presentedAd READ presentedAd NOTIFY presentedAdChanged)
public:
    static FullScreenAdPresenter& shared();
    static FullScreenAdPresenter* create(QQmlEngine*, QJSEngine*);

    [[nodiscard]] FullScreenAd* presentedAd() const { return presented_.get(); }
    void show(std::shared_ptr<FullScreenAd> ad, QObject* over);
    // Closes the presented ad, as the user's tap on its close button does.
    Q_INVOKABLE void dismiss();

signals:
    void presentedAdChanged();

private:
    FullScreenAdPresenter() = default;

    std::shared_ptr<FullScreenAd> presented_;
};
