#include "import/CloudHubViewModel.h"

CloudHubViewModel::CloudHubViewModel(QObject* parent)
    : QObject(parent)
{ }

CloudHubViewModel::CloudHubViewModel(FullScreenAdPlayback playback, QObject* parent)
    : QObject(parent)
    , ads_(std::move(playback))
{ }

void CloudHubViewModel::appear()
{
    ads_.loadInterstitial();
}

void CloudHubViewModel::openTransfer()
{
    ads_.showInterstitialIfReady();
    emit push(CloudRoute::transfer());
}
