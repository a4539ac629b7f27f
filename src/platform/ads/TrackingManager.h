#pragma once

#include "platform/core/PermissionPrompt.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

// The tracking-permission stand-in: the user answers one system prompt, and the answer is kept in
// the preferences. The prompt is drawn by the scene's prompt layer while promptVisible is true and
// reports the answer through answerPrompt. Like a system alert, it makes the app inactive while
// it shows.
class TrackingManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool promptVisible READ promptVisible NOTIFY promptVisibleChanged)
public:
    enum class AuthorizationStatus { NotDetermined, Denied, Authorized };
    using Completion = std::function<void(AuthorizationStatus status)>;

    static TrackingManager& shared();
    static TrackingManager* create(QQmlEngine*, QJSEngine*);

    [[nodiscard]] AuthorizationStatus trackingAuthorizationStatus() const;
    // Shows the prompt while the status is not determined and completes with the answer; completes
    // at once, on the main thread, when the status is already decided.
    void requestTrackingAuthorization(Completion completion);

    [[nodiscard]] bool promptVisible() const { return prompt_.isVisible(); }
    Q_INVOKABLE void answerPrompt(bool allowed);

signals:
    void promptVisibleChanged();

private:
    TrackingManager();

    PermissionPrompt<AuthorizationStatus> prompt_;
};
