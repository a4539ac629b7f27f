/*
 * Setters that publish the state every cloud folder screen shares. Each compares before it
 * assigns, so its signal fires only on a real change. The progress and failure maps are kept
 * apart: a name that starts downloading loses its old failure, and a name that ends loses its
 * progress.
 */
#include "import/cloud/CloudFolderModel.h"

#include "import/cloud/CloudDownloads.h"
#include "platform/cloud/ServiceFailure.h"

QVariant CloudFolderModel::errorMessageValue() const
{
    return errorMessage_ ? QVariant(*errorMessage_) : QVariant::fromValue(nullptr);
}

bool CloudFolderModel::isAlreadyDownloaded(const QString& name) const
{
    return ::isAlreadyDownloaded(name);
}

void CloudFolderModel::setIsLoading(bool value)
{
    if (isLoading_ == value)
        return;
    isLoading_ = value;
    emit isLoadingChanged();
}

void CloudFolderModel::setErrorMessage(std::optional<QString> message)
{
    if (errorMessage_ == message)
        return;
    errorMessage_ = std::move(message);
    emit errorMessageChanged();
}

void CloudFolderModel::setProgressText(const QString& name, std::optional<QString> text)
{
    // Returns early when the same text is already stored, or when a removal finds no entry to
    // remove.
    if (text ? downloadProgressText_.value(name) == *text : !downloadProgressText_.contains(name))
        return;
    if (text && !downloadProgressText_.contains(name) && downloadFailureText_.remove(name))
        emit downloadFailureTextChanged();
    if (text)
        downloadProgressText_.insert(name, *text);
    else
        downloadProgressText_.remove(name);
    emit downloadProgressTextChanged();
}

void CloudFolderModel::downloadEnded(const QString& name, bool succeeded)
{
    setProgressText(name, std::nullopt);
    // A success stops here only when no failure was listed. A failure stops here when the row
    // already shows the failure text, so a repeated failure emits nothing new.
    if (succeeded ? downloadFailureText_.remove(name) == 0 : downloadFailureText_.value(name) == downloadFailedText)
        return;
    if (!succeeded)
        downloadFailureText_.insert(name, downloadFailedText);
    emit downloadFailureTextChanged();
}

bool CloudFolderModel::assignOnce(QString& location, bool& assigned, const QString& value)
{
    if (assigned)
        return false;
    assigned = true;
    // The first call uses up the assignment even when the value equals the current one, so no
    // later call can change it.
    if (location == value)
        return false;
    location = value;
    return true;
}
