#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The lines of a program's output in which QML reports a fault: a script
// error, a binding that failed or loops, a value it could not assign, a
// file or type it could not find. A run of the real program prints none.
inline QStringList qmlWarnings(const QString &output)
{
    static const QRegularExpression fault(QStringLiteral(
        "\\.qml:\\d+(:\\d+)?: |TypeError|ReferenceError|Cannot read property|Binding loop|Unable to assign|"
        "is not a type|is not installed|No such file or directory|QQmlComponent: Component is not ready|"
        "QQmlApplicationEngine failed"));
    QStringList lines;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (fault.match(line).hasMatch())
            lines.append(line);
    }
    return lines;
}
