/*
 * Wraps the Microsoft identity client for OneDrive: a client application built lazily and then
 * kept, account queries, sign-out, and token acquisition that first tries silently with the
 * current account and falls back to an interactive sign-in. The webview parameters for that
 * interactive step come from the last non-null presenter passed to accessToken, so a later call
 * without one can still present. Every token path reports through a TokenCompletion carrying
 * either a token or a text fit to display.
 */
#include "import/cloud/OneDriveAuth.h"

#include "platform/core/BuildSettings.h"
#include "platform/core/Console.h"

QString localizedDescription(OneDriveAuthError error)
{
    switch (error) {
    case OneDriveAuthError::noResult:
        return QStringLiteral("OneDrive sign-in did not return an account. Please try again.");
    case OneDriveAuthError::noPresenter:
        return QStringLiteral("Could not present the OneDrive sign-in screen.");
    }
    // Reached only for a value outside the listed cases, for which the switch returns nothing; the
    // result is an empty text.
    return {};
}

namespace {
std::shared_ptr<MsalPublicClientApplication>& sharedApplication()
{
    // Stays empty until sharedClientApplication builds it successfully; abandonSignIn reads it
    // without building.
    static std::shared_ptr<MsalPublicClientApplication> application;
    return application;
}

std::optional<MsalWebviewParameters>& webviewParameters()
{
    // Set by accessToken whenever a presenter is given and never cleared, so a later call with a
    // null presenter reuses the earlier screen.
    static std::optional<MsalWebviewParameters> parameters;
    return parameters;
}

using Application = std::shared_ptr<MsalPublicClientApplication>;

MsalOutcome<MsalAuthority> configuredAuthority()
{
    // The authority URL comes from the build settings; a malformed one yields an error instead of
    // an authority.
    return MsalAuthority::fromUrl(QUrl(BuildSettings::microsoftAuthorityURL()));
}

MsalOutcome<Application> applicationFor(const MsalAuthority& authority)
{
    return MsalPublicClientApplication::create({ BuildSettings::oneDriveClientId(), authority });
}

// Turns the client's completion into the token or a text to show.
MsalPublicClientApplication::TokenCompletion deliver(OneDriveAuth::TokenCompletion completion)
{
    return [completion](std::optional<MsalResult> result, std::optional<MsalError> error) {
        // An error wins over any result; when there is neither, the noResult text is delivered.
        if (error)
            completion(std::nullopt, error->description);
        else if (result)
            completion(result->accessToken, std::nullopt);
        else
            completion(std::nullopt, localizedDescription(OneDriveAuthError::noResult));
    };
}

void interactiveToken(const Application& application, OneDriveAuth::TokenCompletion completion)
{
    // No presenter has ever been given, so the sign-in page cannot be shown.
    if (!webviewParameters()) {
        completion(std::nullopt, localizedDescription(OneDriveAuthError::noPresenter));
        return;
    }
    application->acquireToken(
        OneDriveAuth::scopes, *webviewParameters(), QStringLiteral("select_account"), deliver(std::move(completion)));
}

void silentToken(const Application& application, const MsalAccount& account, OneDriveAuth::TokenCompletion completion,
    bool forceRefresh)
{
    application->acquireTokenSilent(
        OneDriveAuth::scopes, account,
        [application, completion](std::optional<MsalResult> result, std::optional<MsalError> error) {
            // Only the identity library's interaction-required error switches to an interactive
            // sign-in; any other error is delivered as its description.
            if (error && error->domain == msalErrorDomain && error->code == msalErrorInteractionRequired) {
                interactiveToken(application, completion);
                return;
            }
            deliver(completion)(std::move(result), std::move(error));
        },
        forceRefresh);
}
} // namespace

MsalOutcome<Application> OneDriveAuth::sharedClientApplication()
{
    // Returns the kept application without reading the authority again, so the settings are read
    // only until the first successful build.
    if (sharedApplication())
        return sharedApplication();
    const MsalOutcome<MsalAuthority> authority = configuredAuthority();
    if (const auto* error = std::get_if<MsalError>(&authority))
        return *error;
    const MsalOutcome<Application> built = applicationFor(std::get<MsalAuthority>(authority));
    // Stored only on success, so the next call tries the build again after a failure.
    if (const auto* application = std::get_if<Application>(&built))
        sharedApplication() = *application;
    return built;
}

bool OneDriveAuth::isSignedIn()
{
    const MsalOutcome<MsalAuthority> authority = configuredAuthority();
    if (!std::holds_alternative<MsalAuthority>(authority))
        return false;
    // Builds a separate application instead of using the shared one, so this check neither creates
    // nor keeps the shared instance.
    const MsalOutcome<Application> built = applicationFor(std::get<MsalAuthority>(authority));
    if (const auto* error = std::get_if<MsalError>(&built)) {
        Console::print(QStringLiteral("Error: ") + error->description);
        return false;
    }
    const MsalOutcome<QList<MsalAccount>> accounts = std::get<Application>(built)->allAccounts();
    if (const auto* error = std::get_if<MsalError>(&accounts)) {
        Console::print(QStringLiteral("Error: ") + error->description);
        return false;
    }
    // Any cached account counts as signed in, whatever the state of its tokens.
    return !std::get<QList<MsalAccount>>(accounts).isEmpty();
}

void OneDriveAuth::signOut()
{
    const auto fail
        = [](const MsalError& error) { Console::print(QStringLiteral("Error signing out: ") + error.description); };
    const MsalOutcome<MsalAuthority> authority = configuredAuthority();
    if (const auto* error = std::get_if<MsalError>(&authority))
        return fail(*error);
    const MsalOutcome<Application> built = applicationFor(std::get<MsalAuthority>(authority));
    if (const auto* error = std::get_if<MsalError>(&built))
        return fail(*error);
    const Application& application = std::get<Application>(built);
    const MsalOutcome<QList<MsalAccount>> accounts = application->allAccounts();
    if (const auto* error = std::get_if<MsalError>(&accounts))
        return fail(*error);
    const QList<MsalAccount>& list = std::get<QList<MsalAccount>>(accounts);
    // With no account there is nothing to remove, and nothing is printed.
    if (list.isEmpty())
        return;
    if (const std::optional<MsalError> error = application->removeAccount(list.first()))
        fail(*error);
}

void OneDriveAuth::accessToken(QObject* presenter, TokenCompletion completion, bool forceRefresh)
{
    const MsalOutcome<Application> shared = sharedClientApplication();
    if (const auto* error = std::get_if<MsalError>(&shared)) {
        completion(std::nullopt, error->description);
        return;
    }
    const Application application = std::get<Application>(shared);
    // A null presenter keeps the webview parameters from an earlier call.
    if (presenter)
        webviewParameters() = MsalWebviewParameters { presenter };
    // With a current account the token is asked for silently; without one the user signs in
    // interactively, which fails with the noPresenter text if no presenter was ever given.
    application->getCurrentAccount([application, completion, forceRefresh](std::optional<MsalAccount> account) {
        if (account)
            silentToken(application, *account, completion, forceRefresh);
        else
            interactiveToken(application, completion);
    });
}

void OneDriveAuth::abandonSignIn()
{
    // Without a built application no sign-in can be under way, so there is nothing to abandon.
    if (sharedApplication())
        sharedApplication()->abandonSignIns(QStringLiteral("The sign-in was left."));
}
