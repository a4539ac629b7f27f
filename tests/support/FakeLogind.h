#pragma once

#include <QDBusConnection>
#include <QString>

// logind's sleep signal, sent on the session bus by a connection of its own; the session bus
// stands in for the system bus. An impostor sends the same signal without holding logind's name.
class FakeLogind {
public:
    enum class Name { Held, NotHeld };

    explicit FakeLogind(Name name = Name::Held);
    ~FakeLogind();

    [[nodiscard]] bool holdsName() const { return holdsName_; }
    // Returns once the bus has passed the signal on.
    void prepareForSleep(bool sleeping);

private:
    QString connectionName_;
    QDBusConnection connection_;
    bool holdsName_ = false;
};

// A call to the bus itself, answered after every message the connection sent before has been
// passed on and every message queued for it before has been read.
void busRoundTrip(const QDBusConnection& connection);
