#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the folder screens of every cloud share: the listing's loading and error state and the
// progress of each running download, keyed by the name it is saved under. Main thread.
class CloudFolderModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The text, or null.
    Q_PROPERTY(QVariant errorMessage READ errorMessageValue NOTIFY errorMessageChanged)
    Q_PROPERTY(QVariantMap downloadProgressText READ downloadProgressText NOTIFY downloadProgressTextChanged)
    // The text of each download that ended without its file, by the same name, until the next
    // download of that name starts.
    Q_PROPERTY(QVariantMap downloadFailureText READ downloadFailureText NOTIFY downloadFailureTextChanged)
public:
    using QObject::QObject;

    [[nodiscard]] bool isLoading() const { return isLoading_; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return errorMessage_; }
    [[nodiscard]] QVariant errorMessageValue() const;
    [[nodiscard]] QVariantMap downloadProgressText() const { return downloadProgressText_; }
    [[nodiscard]] QVariantMap downloadFailureText() const { return downloadFailureText_; }
    // Whether a file of this name already lies in the Transfer folder.
    Q_INVOKABLE bool isAlreadyDownloaded(const QString& name) const;

signals:
    void isLoadingChanged();
    void errorMessageChanged();
    void downloadProgressTextChanged();
    void downloadFailureTextChanged();

protected:
    void setIsLoading(bool value);
    void setErrorMessage(std::optional<QString> message);
    // None removes the name's entry. A download's first text clears its name's failure.
    void setProgressText(const QString& name, std::optional<QString> text);
    // A download of this name ended: its progress goes, and a failure says so in its row.
    void downloadEnded(const QString& name, bool succeeded);
    // The folder a screen shows is fixed by its route: `location` takes `value` on the first
    // assignment only. True when that changed it.
    static bool assignOnce(QString& location, bool& assigned, const QString& value);

private:
    bool isLoading_ = false;
    std::optional<QString> errorMessage_;
    QVariantMap downloadProgressText_;
    QVariantMap downloadFailureText_;
};
