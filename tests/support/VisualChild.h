#pragma once

#include <QQuickItem>
#include <QString>

// The first of `item`'s visual descendants named `name`, depth first: the rows a view makes from
// its delegate are only visual children, so they are found too. None when there is none.
[[nodiscard]] inline QQuickItem* visualChild(QQuickItem* item, const QString& name)
{
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = visualChild(child, name))
            return found;
    }
    return nullptr;
}
