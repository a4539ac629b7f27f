#include "app/AppDelegate.h"

void AppDelegate::GettingInformation(const Notification&)
{ }

void AppDelegate::startGettingDownloadSongInformation(const Notification&)
{ }

void AppDelegate::handleInterruption(const Notification&)
{ }

void AppDelegate::setupRemoteCommands()
{ }
