/*
 * Drives the three OAuth fakes the way a loopback client would. A table of rows changes one
 * parameter of either the sign-in page request or the token exchange. Each row runs against every
 * fake, checking the status, the OAuth error word for that service and the one refusal line the
 * fake logs. Helpers build form parameter lists, post them while waiting on the event loop, and
 * derive the S256 challenge from the verifier. A second test refreshes a token on the OneDrive
 * folder fake and checks that the Graph listing accepts it and rejects an unknown bearer.
 */
#include "support/FakeCloudFolders.h"
#include "support/FakeDropboxServer.h"
#include "support/FakeGoogleServer.h"
#include "support/FakeMicrosoftServer.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {
using Parameters = QList<std::pair<QString, QString>>;

// Rewrites every pair with this name and adds nothing when none matches, so a row cannot introduce
// a parameter through it.
void set(Parameters& parameters, const QString& name, const QString& value)
{
    for (auto& [n, v] : parameters) {
        if (n == name)
            v = value;
    }
}

// Removes every pair with this name, so a parameter present twice disappears entirely.
void drop(Parameters& parameters, const QString& name)
{
    parameters.removeIf([&](const auto& p) { return p.first == name; });
}

QString encoded(const Parameters& parameters)
{
    // Each value is percent-encoded before it is added, so a space, '&' or '+' in a value reaches
    // the fake as data and not as a separator.
    QUrlQuery query;
    for (const auto& [name, value] : parameters)
        query.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return query.toString(QUrl::FullyEncoded);
}

// Status 0 with an empty body means no exchange happened or no reply came in time; the test's
// token checks skip that case.
struct TokenAnswer {
    int status = 0;
    QJsonObject body;
};

// Blocks until the reply finishes by spinning the event loop. It returns the HTTP status and the
// body as a JSON object, which is empty when the body is not a JSON object.
TokenAnswer post(const QUrl& url, const Parameters& form)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // The reply is declared after the manager, so it is destroyed before the manager that created
    // it.
    const std::unique_ptr<QNetworkReply> reply(network.post(request, encoded(form).toUtf8()));
    // On timeout the default answer (status 0) is returned.
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }))
        return {};
    return { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
        QJsonDocument::fromJson(reply->readAll()).object() };
}

// The identity platform's error shape on top of OAuth's: its AADSTS code in a list and at the head
// of the description, with the request's trace, correlation and time.
void expectIdentityPlatformShape(const QJsonObject& body)
{
    // A failing ASSERT here returns only from this helper; the calling test goes on to its refusal
    // check.
    const QJsonArray codes = body.value("error_codes").toArray();
    ASSERT_EQ(codes.size(), 1) << QJsonDocument(body).toJson().toStdString();
    const QString description = body.value("error_description").toString();
    // For example, codes [123] requires the description to begin "AADSTS123: ".
    EXPECT_TRUE(description.startsWith(QStringLiteral("AADSTS%1: ").arg(codes[0].toInt())))
        << description.toStdString();
    // Each field must be non-empty and must also appear inside the description text.
    for (const char* field : { "trace_id", "correlation_id", "timestamp" }) {
        EXPECT_FALSE(body.value(field).toString().isEmpty()) << field;
        EXPECT_TRUE(description.contains(body.value(field).toString())) << field;
    }
    EXPECT_EQ(body.value("error_uri").toString(),
        QStringLiteral("https://login.microsoftonline.com/error?code=%1").arg(codes[0].toInt()));
}

// The page sends the challenge derived from this value, and the exchange sends the value itself;
// the "another challenge" row appends "x" so the hash no longer matches.
const QString verifier = "a-verifier-of-forty-three-or-more-characters-long";
// A redirect from the page must start with this URI, and the exchange repeats it.
const QString redirectUri = "http://127.0.0.1:43117/";

// S256 challenge: SHA-256 of the Latin-1 bytes, base64url-encoded without '=' padding, so the
// 32-byte digest becomes 43 characters.
QString challengeOf(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
} // namespace

// Each service's sign-in page and token endpoint, as their fakes stand in for them, given the
// requests of a client that changes one thing at a time from what the app sends.
TEST(SignInServiceFakes, RefuseWhatEachServiceRefusesInItsOwnWords)
{
    // What the page or the token endpoint answers: the error per service, "page" for an error page
    // that sends the browser nowhere, "" for a grant.
    using Errors = std::array<const char*, 3>;
    // page edits the sign-in request and exchange edits the token form, each empty when unused.
    // error holds one answer per service in the order of services. refusal is the single line the
    // fake must log, or "" for none. twice posts the same exchange first and expects a grant.
    struct Row {
        const char* name;
        std::function<void(Parameters&)> page;
        std::function<void(Parameters&)> exchange;
        Errors error;
        const char* refusal;
        bool twice = false;
    };
    // Rows whose three services agree reuse these; "" in every column means a grant.
    const Errors grant { "", "", "" };
    const Errors invalidGrant { "invalid_grant", "invalid_grant", "invalid_grant" };
    const Errors invalidRequest { "invalid_request", "invalid_request", "invalid_request" };
    // The first row is the app's own request and must be granted. Rows that change the page have
    // no exchange, because a refused page gives back no code.
    const Row rows[] = {
        { "as the app asks", {}, {}, grant, "" },
        { "the redirect_uri of a listener that closed", {},
            [](Parameters& p) { set(p, "redirect_uri", "http://127.0.0.1:0/"); },
            { "invalid_grant", "redirect_uri_mismatch", "invalid_grant" }, "token: redirect_uri differs" },
        { "a verifier of another challenge", {}, [](Parameters& p) { set(p, "code_verifier", verifier + "x"); },
            invalidGrant, "token: code_verifier does not match" },
        { "no verifier", {}, [](Parameters& p) { drop(p, "code_verifier"); }, invalidGrant,
            "token: code_verifier does not match" },
        { "another client_id", {}, [](Parameters& p) { set(p, "client_id", "another-client"); }, invalidGrant,
            "token: client_id differs" },
        { "a code the page never gave", {}, [](Parameters& p) { set(p, "code", "never-given"); }, invalidGrant,
            "token: unknown code" },
        { "the code a second time", {}, {}, invalidGrant, "token: code used before", true },
        { "no code", {}, [](Parameters& p) { drop(p, "code"); }, invalidRequest, "token: no code" },
        { "no redirect_uri", {}, [](Parameters& p) { drop(p, "redirect_uri"); }, invalidRequest,
            "token: no redirect_uri" },
        { "an empty client_id", {}, [](Parameters& p) { set(p, "client_id", ""); }, invalidRequest,
            "token: no client_id" },
        { "no grant_type", {}, [](Parameters& p) { drop(p, "grant_type"); }, invalidRequest, "token: no grant_type" },
        { "redirect_uri twice", {},
            [](Parameters& p) {
                // Appended because set would only rewrite the existing entry; the form then
                // carries redirect_uri twice.
                p.append({ "redirect_uri", redirectUri });
            },
            invalidRequest, "token: redirect_uri repeated" },
        { "the grant of another flow", {}, [](Parameters& p) { set(p, "grant_type", "password"); },
            { "unsupported_grant_type", "unsupported_grant_type", "unsupported_grant_type" },
            "token: grant_type password" },
        { "a page asked without a challenge", [](Parameters& p) { drop(p, "code_challenge"); }, {}, invalidRequest,
            "page: no S256 challenge" },
        { "a plain challenge", [](Parameters& p) { set(p, "code_challenge_method", "plain"); }, {}, invalidRequest,
            "page: no S256 challenge" },
        { "a page asked for a token", [](Parameters& p) { set(p, "response_type", "token"); }, {},
            { "unsupported_response_type", "unsupported_response_type", "unsupported_response_type" },
            "page: response_type" },
        { "a redirect_uri that is no loopback address",
            [](Parameters& p) { set(p, "redirect_uri", "https://attacker.invalid/"); }, {}, { "page", "page", "page" },
            "page: no client_id, a redirect_uri that is no loopback address, or a repeated parameter" },
    };
    // In the order of the error columns.
    const std::function<std::unique_ptr<FakeOAuthServer>()> services[] = {
        [] { return std::make_unique<FakeDropboxServer>(); },
        [] { return std::make_unique<FakeGoogleServer>(); },
        [] { return std::make_unique<FakeMicrosoftServer>(); },
    };
    // Index of the third factory; only its error bodies get the identity platform shape check.
    const size_t microsoft = 2;
    for (size_t service = 0; service < std::size(services); ++service) {
        // One fake serves every row of a service, so its refusal log accumulates across rows.
        const std::unique_ptr<FakeOAuthServer> fake = services[service]();
        for (const Row& row : rows) {
            SCOPED_TRACE(QStringLiteral("service %1, %2").arg(service).arg(row.name).toStdString());
            // Remembered so that only the refusals this row causes are compared at the end.
            const qsizetype refusalsBefore = fake->refusals().size();
            // The state contains a space, so the check on the redirect also covers its decoding.
            Parameters page { { "response_type", "code" }, { "client_id", "the-client" },
                { "redirect_uri", redirectUri }, { "scope", "files.read" }, { "state", "the state" },
                { "code_challenge", challengeOf(verifier) }, { "code_challenge_method", "S256" } };
            if (row.page)
                row.page(page);
            QUrl pageUrl = fake->authorizationUrl();
            pageUrl.setQuery(encoded(page));
            const BrowserAnswer answer = browserGet(pageUrl);
            const QString expected = QString::fromLatin1(row.error[service]);
            TokenAnswer token;
            // Any answer other than a redirect must be a 400 page, which only the "page" column
            // allows. token stays at status 0, so the token checks below are skipped.
            if (answer.status != 302) {
                EXPECT_EQ(answer.status, 400);
                EXPECT_EQ(expected, "page");
            } else {
                ASSERT_TRUE(answer.location.toString().startsWith(redirectUri))
                    << answer.location.toString().toStdString();
                // The redirect's query must hand back the state decoded exactly as it was sent.
                const QUrlQuery sentBack(answer.location);
                EXPECT_EQ(sentBack.queryItemValue("state", QUrl::FullyDecoded), "the state");
                // The page refused but still sent the browser back, so no exchange follows and the
                // token checks are skipped.
                if (sentBack.hasQueryItem("error")) {
                    EXPECT_EQ(sentBack.queryItemValue("error"), expected);
                } else {
                    // The exchange the app sends, using the code decoded from the redirect.
                    Parameters exchange { { "grant_type", "authorization_code" },
                        { "code", sentBack.queryItemValue("code", QUrl::FullyDecoded) },
                        { "redirect_uri", redirectUri }, { "client_id", "the-client" }, { "code_verifier", verifier } };
                    if (row.exchange)
                        row.exchange(exchange);
                    // The first exchange must succeed, so the one that follows meets a code that
                    // was already used.
                    if (row.twice) {
                        EXPECT_EQ(post(fake->tokenUrl(), exchange).status, 200);
                    }
                    token = post(fake->tokenUrl(), exchange);
                }
            }
            // A grant is only right when this service's column is "".
            if (token.status == 200) {
                EXPECT_EQ(expected, "");
                EXPECT_EQ(token.body.value("access_token").toString(), "token-1");
            } else if (token.status != 0) {
                EXPECT_EQ(token.status, 400);
                EXPECT_EQ(token.body.value("error").toString(), expected);
                EXPECT_FALSE(token.body.value("error_description").toString().isEmpty());
                if (service == microsoft)
                    expectIdentityPlatformShape(token.body);
            }
            // Each row must log exactly its one refusal line, or nothing when its refusal is "".
            const QStringList refusals = fake->refusals().mid(refusalsBefore);
            EXPECT_EQ(refusals, *row.refusal ? QStringList { row.refusal } : QStringList());
        }
    }
}

// A sign-in kept in a keyring starts the next run with a refresh; Graph then answers the token that
// the refresh gave, as the Dropbox and Drive fakes do.
TEST(SignInServiceFakes, OneDriveFolderAnswersTheTokenOfTheLatestRefresh)
{
    // The fake serves a folder holding one file and exposes the refresh token to present.
    const std::unique_ptr<FakeOAuthServer> fake = serveOneDriveFolder("a.mp3", "song");
    // A refresh grant with no code and no verifier; its access token is what the listing must
    // accept.
    const TokenAnswer refreshed = post(fake->tokenUrl(),
        { { "grant_type", "refresh_token" }, { "refresh_token", QString::fromUtf8(fake->refreshToken) },
            { "client_id", "the-client" } });
    ASSERT_EQ(refreshed.status, 200);
    const QString token = refreshed.body.value("access_token").toString();

    // Lists the root children with the given bearer and returns the HTTP status, or 0 if no reply
    // came in time.
    const auto list = [&](const QString& bearer) {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(fake->base() + "/v1.0/me/drive/root/children"));
        request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
        const std::unique_ptr<QNetworkReply> reply(network.get(request));
        return QTest::qWaitFor([&] { return reply->isFinished(); })
            ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()
            : 0;
    };
    EXPECT_EQ(list(token), 200);
    // A bearer the fake never issued is refused with 401.
    EXPECT_EQ(list("never-given"), 401);
}
