#pragma once

#include <QProcess>
#include <QString>

// An X server of the test's own (Xvfb on a display number it picks itself), for what must run in a
// real window: OpenGL drawing through GLX rather than the offscreen platform's.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N", or empty when the server did not start.
    [[nodiscard]] QString display() const { return displayName; }

private:
    QProcess server;
    QString displayName;
};
