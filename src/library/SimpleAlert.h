#pragma once

#include <QString>
#include <QUuid>

// A one-button information alert: a fresh identity each time one is made.
struct SimpleAlert {
    SimpleAlert(QString alertTitle, QString alertMessage)
        : title(std::move(alertTitle))
        , message(std::move(alertMessage))
    { }

    QUuid id = QUuid::createUuid();
    QString title;
    QString message;
};
