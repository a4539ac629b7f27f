#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

// The store's review prompt stand-in: a request is recorded with the window it was asked in and
// announced on the console; no prompt appears.
class AppStore : public QObject {
    Q_OBJECT
public:
    static AppStore& shared();

    void requestReview(QWindow* scene);

    [[nodiscard]] int reviewRequestCount() const { return reviewRequestCount_; }
    [[nodiscard]] QWindow* lastReviewScene() const { return lastReviewScene_; }

signals:
    void reviewRequested(QWindow* scene);

private:
    AppStore() = default;

    int reviewRequestCount_ = 0;
    QPointer<QWindow> lastReviewScene_;
};
