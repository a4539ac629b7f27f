#pragma once

#include "platform/cloud/OAuthFlow.h"

#include <QObject>

// The plug-in's flows: Qt Network Authorization's, with the loopback listener.
class QtOAuthFlowFactory final : public QObject, public OAuthFlowFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OAuthFlowFactory_iid)
    Q_INTERFACES(OAuthFlowFactory)
public:
    [[nodiscard]] std::unique_ptr<OAuthFlow> make(QNetworkAccessManager& network, OAuthFlow::Hooks hooks) override;
};
