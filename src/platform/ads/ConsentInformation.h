#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

struct ConsentDebugSettings {
    QStringList testDeviceIdentifiers;
};

struct ConsentRequestParameters {
    std::optional<ConsentDebugSettings> debugSettings;
    bool tagForUnderAgeOfConsent = false;
};

// The consent stand-in: consent is required until the user answers the form once; the answer
// is kept in the preferences. The form itself is a view that listens for formRequested and
// reports the answer through answerForm. Tests install a scripted subclass through setShared.
class ConsentInformation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool formVisible READ formVisible NOTIFY formVisibleChanged)
public:
    using Completion = std::function<void(std::optional<QString> error)>;

    static ConsentInformation& shared();
    static void setShared(ConsentInformation* information);
    static ConsentInformation* create(QQmlEngine*, QJSEngine*);

    // Completes later, on the main thread.
    virtual void requestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion completion);
    // Presents the form from `presenter` when consent is required; completes when it is answered,
    // or at once when nothing needs presenting.
    virtual void loadAndPresentIfRequired(QObject* presenter, Completion completion);
    [[nodiscard]] virtual bool canRequestAds() const;
    [[nodiscard]] virtual bool isConsentRequired() const;

    [[nodiscard]] bool formVisible() const { return formCompletion_ != nullptr; }
    Q_INVOKABLE void answerForm(bool consented);

signals:
    void formRequested(QObject* presenter);
    void formVisibleChanged();

protected:
    ConsentInformation() = default;

private:
    Completion formCompletion_;
};
