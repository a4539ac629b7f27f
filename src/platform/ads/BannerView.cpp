/*
 * A painted item, 320 by 50 by default, that asks the test ad network for a banner. Once one
 * arrives it draws a bordered card holding a dark "Test Ad" badge and a caption; before that it
 * paints nothing. isLoaded only ever moves from false to true.
 */
#include "platform/ads/BannerView.h"

#include "platform/ads/TestAdNetwork.h"

#include <QFont>
#include <QPainter>

BannerView::BannerView(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setImplicitSize(320, 50);
    setAntialiasing(true);
}

void BannerView::setAdUnitID(const QString& adUnitID)
{
    if (adUnitID_ == adUnitID)
        return;
    adUnitID_ = adUnitID;
    emit adUnitIDChanged();
}

void BannerView::setRootViewController(QObject* controller)
{
    if (rootViewController_ == controller)
        return;
    rootViewController_ = controller;
    emit rootViewControllerChanged();
}

void BannerView::load()
{
    TestAdNetwork::shared().request(
        adUnitID_, TestAdNetwork::Format::Banner, [self = QPointer(this)](std::optional<QString> error) {
            // The QPointer covers the item being destroyed during the network's latency. Failures
            // and repeated successes leave the state untouched, so isLoadedChanged fires at most
            // once.
            if (!self || error || self->isLoaded_)
                return;
            self->isLoaded_ = true;
            emit self->isLoadedChanged();
            // Asks for a repaint so the placeholder replaces the blank item.
            self->update();
        });
}

void BannerView::paint(QPainter* painter)
{
    if (!isLoaded_)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset places the 1-pixel border on pixel centres inside the item's bounds.
    const QRectF frame = boundingRect().adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(QColor(199, 199, 204), 1));
    painter->setBrush(QColor(246, 246, 248));
    painter->drawRoundedRect(frame, 4, 4);

    QFont badgeFont = painter->font();
    badgeFont.setPixelSize(11);
    badgeFont.setBold(true);
    // The badge is centred vertically: at a height of 50 its top sits at 15.
    const QRectF badge(10, (height() - 20) / 2, 58, 20);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(40, 40, 46));
    painter->drawRoundedRect(badge, 4, 4);
    painter->setFont(badgeFont);
    painter->setPen(Qt::white);
    painter->drawText(badge, Qt::AlignCenter, QStringLiteral("Test Ad"));

    QFont textFont = painter->font();
    textFont.setBold(false);
    textFont.setPixelSize(13);
    painter->setFont(textFont);
    painter->setPen(QColor(60, 60, 67));
    // The caption starts 10 past the badge's right edge (68) and leaves a 10-pixel right margin;
    // at a width of 320 it spans 78 to 310.
    const QRectF text(badge.right() + 10, 0, width() - badge.right() - 20, height());
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Placeholder banner · 320 × 50"));
}
