/*
 * Requests a consent-info update, then has the consent form loaded and shown if it is required.
 * The completion gets either the update's error or the form step's result.
 */
#include "ads/GoogleMobileAdsConsentManager.h"

#include "platform/ads/ConsentInformation.h"

#include <QPointer>

GoogleMobileAdsConsentManager& GoogleMobileAdsConsentManager::shared()
{
    static GoogleMobileAdsConsentManager* manager = new GoogleMobileAdsConsentManager;
    return *manager;
}

bool GoogleMobileAdsConsentManager::canRequestAds() const
{
    return ConsentInformation::shared().canRequestAds();
}

void GoogleMobileAdsConsentManager::gatherConsent(QObject* viewController, Completion completion)
{
    ConsentRequestParameters parameters;
    parameters.debugSettings = ConsentDebugSettings {};
    ConsentInformation::shared().requestConsentInfoUpdate(parameters,
        [presenter = QPointer<QObject>(viewController), completion = std::move(completion)](
            std::optional<QString> error) mutable {
            // When the update fails, no form is loaded or shown.
            if (error) {
                completion(error);
                return;
            }
            ConsentInformation::shared().loadAndPresentIfRequired(presenter, std::move(completion));
        });
}
