import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale.Platform.Ui

// A stack of NavigationPages under one navigation bar. The bar shows the top page's title (large
// under the bar, or inline in it), its toolbar items, its search field, and a back button to the
// page below. `navigate(kind, value)` pushes the destination that the nearest page registered for
// that kind of value, as a navigation link does: a Component, or a builder that gives the
// Component for the value.
//
// Ctrl+F puts the keyboard's focus in the search field of a searchable page.
Item {
    id: stack

    default property NavigationPage rootPage
    readonly property int depth: view.depth
    readonly property NavigationPage currentPage: view.currentItem
    readonly property NavigationPage previousPage: view.depth > 1 ? view.get(view.depth - 2) : null

    function push(component, properties) {
        return view.push(component, Object.assign({ navigationStack: stack }, properties || {}))
    }

    function pop() {
        if (view.depth > 1)
            view.pop()
    }

    function navigate(kind, value) {
        for (let i = view.depth - 1; i >= 0; --i) {
            const destination = view.get(i).destinations[kind]
            if (!destination)
                continue
            const screen = typeof destination === "function" ? destination(value) : destination
            return screen ? push(screen, { navigationValue: value }) : null
        }
        return null
    }

    Component.onCompleted: rootPage.navigationStack = stack

    // Ctrl+F (the platform's Find) goes to the search field of the page in front.
    Shortcut {
        sequence: "Ctrl+F"
        enabled: stack.visible && stack.enabled && stack.currentPage !== null && stack.currentPage.searchable
        onActivated: search.focusInput()
    }

    Rectangle {
        id: bar
        objectName: "navigationBar"
        width: parent.width
        height: barColumn.height
        color: SystemColors.systemBackground
        z: 1

        Column {
            id: barColumn
            width: parent.width

            Item {
                width: parent.width
                height: Theme.barHeight

                Row {
                    id: leadingSide
                    anchors.left: parent.left
                    anchors.leftMargin: stack.depth > 1 ? Theme.spacingTight : Theme.pageMargin
                    height: parent.height
                    spacing: Theme.spacingMedium

                    Pressable {
                        id: backButton
                        objectName: "backButton"
                        visible: stack.depth > 1
                        width: backRow.width
                        height: parent.height
                        opacity: pressed ? 0.35 : 1
                        onClicked: stack.pop()

                        Row {
                            id: backRow
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: Theme.spacingHairline

                            SystemImage {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "chevron.left"
                                color: Theme.accent
                                pointSize: Theme.navigationIconSize
                            }

                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, bar.width / 3)
                                elide: Text.ElideRight
                                text: stack.previousPage && stack.previousPage.title.length <= 12 ? stack.previousPage.title : "Back"
                                textFormat: Text.PlainText
                                font: Fonts.system(Theme.bodySize)
                                color: Theme.accent
                            }
                        }
                    }

                    Row {
                        objectName: "leadingItems"
                        height: parent.height
                        spacing: Theme.spacingLarge
                        children: stack.currentPage ? stack.currentPage.leadingItems : []
                    }
                }

                Text {
                    objectName: "inlineTitle"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 2 * Math.max(leadingSide.x + leadingSide.width, trailing.width + 16) - 8)
                    visible: stack.currentPage !== null && stack.currentPage.inlineTitle
                    elide: Text.ElideRight
                    text: stack.currentPage ? stack.currentPage.title : ""
                    textFormat: Text.PlainText
                    font: Fonts.system(Theme.bodySize, Font.DemiBold)
                    color: SystemColors.label
                }

                Row {
                    id: trailing
                    objectName: "trailingItems"
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.pageMargin
                    height: parent.height
                    spacing: Theme.spacingLarge
                    children: stack.currentPage ? stack.currentPage.trailingItems : []
                }
            }

            Text {
                objectName: "largeTitle"
                x: Theme.pageMargin
                width: parent.width - 2 * Theme.pageMargin
                height: visible ? 52 : 0
                visible: stack.currentPage !== null && !stack.currentPage.inlineTitle
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: stack.currentPage ? stack.currentPage.title : ""
                textFormat: Text.PlainText
                font: Fonts.system(Theme.largeTitleSize, Font.Bold)
                color: SystemColors.label
            }

            Item {
                width: parent.width
                height: visible ? 46 : 0
                visible: stack.currentPage !== null && stack.currentPage.searchable

                SearchField {
                    id: search
                    objectName: "searchField"
                    x: Theme.pageMargin
                    width: parent.width - 2 * Theme.pageMargin
                    text: stack.currentPage ? stack.currentPage.searchText : ""
                    onEdited: text => stack.currentPage.searchText = text
                }
            }

            Rectangle {
                width: parent.width
                height: 1 / Screen.devicePixelRatio
                visible: stack.currentPage !== null && stack.currentPage.inlineTitle
                color: SystemColors.separator
            }
        }
    }

    StackView {
        id: view
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        initialItem: stack.rootPage
    }
}
