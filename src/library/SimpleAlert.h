#pragma once

#include <QString>
#include <QUuid>

// A one-button information alert: a fresh identity each time one is made.
struct SimpleAlert {
    SimpleAlert(QString title, QString message)
        : title(std::move(title))
        , message(std::move(message))
    { }

    QUuid id = QUuid::createUuid();
    QString title;
    QString message;
};
