#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Gathers the user's consent for advertising; all consent state lives in ConsentInformation.
class GoogleMobileAdsConsentManager : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<QString> error)>;

    static GoogleMobileAdsConsentManager& shared();

    [[nodiscard]] bool canRequestAds() const;
    // Returns at once; the completion runs once, later, on the main thread.
    void gatherConsent(QObject* viewController, Completion completion);

private:
    GoogleMobileAdsConsentManager() = default;
};
