#pragma once

#include <QObject>
#include <QString>

// The process's audio session: its category for now. Tests install their own through setShared.
inline const QString audioSessionInterruptionNotification = QStringLiteral("AudioSessionInterruption");

class AudioSession : public QObject {
    Q_OBJECT
public:
    enum class Category { SoloAmbient, Ambient, Playback };

    static AudioSession& shared();
    // Installs `session` as the shared one (nullptr restores the default). Not owned.
    static void setShared(AudioSession* session);

    // Answers false when the category could not be set.
    virtual bool setCategory(Category category);
    [[nodiscard]] Category category() const { return category_; }

private:
    Category category_ = Category::SoloAmbient;
};
