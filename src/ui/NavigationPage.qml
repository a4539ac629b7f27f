import QtQuick
import QtQuick.Controls

// A screen in a NavigationStack: the title its bar shows (large, or inline in the bar), the
// toolbar items at either end of the bar, an optional search field under the title, and the
// destinations it registers for values pushed on the stack (kind name to a Component, or to a
// function of the value that gives one; the Component's root gets the value as `navigationValue`).
//
// `shown` is what the user sees: the page is on top of its stack and the stack is visible (its
// tab is selected). Sheets and alerts over the page leave it unchanged, so `appeared` and
// `disappeared` follow pushes, pops and tab switches only.
FocusScope {
    id: page

    property string title
    property bool inlineTitle
    property list<Item> leadingItems
    property list<Item> trailingItems
    property bool searchable
    property string searchText
    property var destinations: ({})
    property var navigationStack: null

    readonly property bool shown: visible && StackView.status === StackView.Active

    signal appeared()
    signal disappeared()

    onShownChanged: shown ? appeared() : disappeared()
}
