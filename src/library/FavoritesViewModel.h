#pragma once

#include "library/StoredSongsViewModel.h"
#include "platform/core/BackgroundTasks.h"
#include "store/songInfoModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class PlayerEnvironment;

// The favourites found in the store, playing under "Favorite".
//
// It reloads on exactly four events: each appearance of the Favourites screen (the Favorite tab
// selected; a sheet or alert closing is none), each change of the player's favourite mark, each
// dismissal of the player screen, and after a remove. The two player events are watched here.
class FavoritesViewModel : public StoredSongsViewModel {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit FavoritesViewModel(QObject* parent = nullptr);
    FavoritesViewModel(PlayerEnvironment& player, BackgroundRunner runner, QObject* parent = nullptr);

    Q_INVOKABLE void load();
    void remove(const songInfoModel& song);
    // The swipe's "Remove" on the row of `songLink`.
    Q_INVOKABLE void removeSong(const QString& songLink);
};
