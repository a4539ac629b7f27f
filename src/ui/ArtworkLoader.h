#pragma once

#include "platform/core/BackgroundTasks.h"

#include <QImage>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The state of one artwork view: the image of the song at `songLink`, from the cache at once when
// it is there, else loaded off the main thread while the earlier image (or the placeholder) stays
// shown. A load that finishes after `songLink` has changed again is dropped.
class ArtworkLoader : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString songLink READ songLink WRITE setSongLink NOTIFY songLinkChanged)
    Q_PROPERTY(bool thumbnail READ thumbnail WRITE setThumbnail NOTIFY thumbnailChanged)
    Q_PROPERTY(QImage image READ image NOTIFY imageChanged)
public:
    // Loads run on the shared pool behind the user-initiated work.
    explicit ArtworkLoader(QObject* parent = nullptr);
    ArtworkLoader(BackgroundRunner runner, QObject* parent = nullptr);

    [[nodiscard]] QString songLink() const { return songLink_; }
    void setSongLink(const QString& songLink);
    [[nodiscard]] bool thumbnail() const { return thumbnail_; }
    void setThumbnail(bool thumbnail);
    // The loaded image, else the placeholder.
    [[nodiscard]] QImage image() const;

    void classBegin() override { complete_ = false; }
    void componentComplete() override;

signals:
    void songLinkChanged();
    void thumbnailChanged();
    void imageChanged();

private:
    void refresh();
    void apply(const QImage& image);

    BackgroundRunner runner_;
    QString songLink_;
    bool thumbnail_ = false;
    bool complete_ = true;
    std::optional<QImage> image_;
    quint64 generation_ = 0;
};
