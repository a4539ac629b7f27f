#pragma once

#include <QObject>
#include <QString>

// Posted on the default notification center, with the session as object, when another use of
// the audio device interrupts playback and when the interruption is over. The user info holds
// the type under audioSessionInterruptionTypeKey and, for an end, the options under
// audioSessionInterruptionOptionKey.
inline const QString audioSessionInterruptionNotification = QStringLiteral("AudioSessionInterruption");
inline const QString audioSessionInterruptionTypeKey = QStringLiteral("AudioSessionInterruptionType");
inline const QString audioSessionInterruptionOptionKey = QStringLiteral("AudioSessionInterruptionOption");

// The process's audio session: its category, its activation and its interruptions. Tests
// install their own through setShared.
class AudioSession : public QObject {
    Q_OBJECT
public:
    enum class Category { SoloAmbient, Ambient, Playback };
    enum class InterruptionType : quint64 { Ended = 0, Began = 1 };
    // Options of an ended interruption: bit 1 says playback may resume.
    static constexpr quint64 interruptionOptionShouldResume = 1;

    static AudioSession& shared();
    // Installs `session` as the shared one (nullptr restores the default). Not owned.
    static void setShared(AudioSession* session);

    // Answers false when the category could not be set.
    virtual bool setCategory(Category category);
    [[nodiscard]] Category category() const { return category_; }

    // Answers false, with the reason in `error`, when the session could not change.
    virtual bool setActive(bool active, QString* error = nullptr);
    [[nodiscard]] bool isActive() const { return active_; }

    // Posts the interruption notification; from any thread.
    void postInterruptionBegan();
    void postInterruptionEnded(bool shouldResume);

private:
    void postInterruption(InterruptionType type, quint64 options);

    Category category_ = Category::SoloAmbient;
    bool active_ = false;
};
