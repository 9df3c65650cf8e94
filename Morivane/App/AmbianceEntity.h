#pragma once

#include <QString>
#include <QUuid>

// One saved ambiance as outside requests name it: its identifier, shown by
// its name.
struct AmbianceEntity
{
    QUuid id;
    QString name;

    friend bool operator==(const AmbianceEntity &, const AmbianceEntity &) = default;
};
