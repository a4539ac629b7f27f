import QtQuick

// The tab frame; its tabs arrive with the library, import and player screens.
Item {
    objectName: "RootTabView"
}
