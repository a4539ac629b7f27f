import QtQuick

// A Loader that makes its item the first time `needed` is true and keeps it from then on, with
// its state: for what a start does not show and many sessions never open.
Loader {
    id: loader

    property bool needed

    active: false

    Binding {
        target: loader
        property: "active"
        value: true
        when: loader.needed
        restoreMode: Binding.RestoreNone
    }
}
