/*
 * Keeps consent as a single preferences key: consent stays required until answerForm stores an
 * answer, whatever that answer is. loadAndPresentIfRequired parks its completion and signals a
 * view to show the form. answerForm then stores the answer, clears the parked completion and calls
 * it.
 */
#include "platform/ads/ConsentInformation.h"

#include "platform/core/UserDefaults.h"

#include <QQmlEngine>
#include <QTimer>

namespace {
ConsentInformation* installed = nullptr;
const QString answeredKey = QStringLiteral("TunevaleConsentAnswered");
} // namespace

ConsentInformation& ConsentInformation::shared()
{
    if (installed)
        return *installed;
    static ConsentInformation* information = new ConsentInformation;
    return *information;
}

void ConsentInformation::setShared(ConsentInformation* information)
{
    installed = information;
}

ConsentInformation* ConsentInformation::create(QQmlEngine*, QJSEngine*)
{
    // The QML engine must not delete the singleton it is handed, since C++ reaches the same object
    // through shared().
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void ConsentInformation::requestConsentInfoUpdate(const ConsentRequestParameters&, Completion completion)
{
    // Always completes without error, on a later turn of the event loop.
    QTimer::singleShot(0, this, [completion = std::move(completion)] { completion(std::nullopt); });
}

void ConsentInformation::loadAndPresentIfRequired(QObject* presenter, Completion completion)
{
    // While a form is already waiting, its completion is kept and the new caller is completed at
    // once with no error.
    if (!isConsentRequired() || formCompletion_) {
        QTimer::singleShot(0, this, [completion = std::move(completion)] { completion(std::nullopt); });
        return;
    }
    formCompletion_ = std::move(completion);
    emit formVisibleChanged();
    emit formRequested(presenter);
}

bool ConsentInformation::canRequestAds() const
{
    return !isConsentRequired();
}

bool ConsentInformation::isConsentRequired() const
{
    // Only the key's presence counts, so an answer of false also lifts the requirement.
    return !UserDefaults::standard().contains(answeredKey);
}

void ConsentInformation::answerForm(bool consented)
{
    if (!formCompletion_)
        return;
    UserDefaults::standard().setValue(answeredKey, consented);
    // The completion is cleared before it runs, so formVisible already reads false inside it, and
    // the callback may open a new form.
    Completion completion = std::exchange(formCompletion_, nullptr);
    emit formVisibleChanged();
    completion(std::nullopt);
}
