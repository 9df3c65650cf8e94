#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

namespace Platform {

// The desktop's own dialog for choosing files to open.
class FileChooser
{
public:
    // One entry of the dialog's type list: its name and its glob patterns ("*.jpg").
    struct Filter
    {
        QString name;
        QStringList patterns;
        friend bool operator==(const Filter &, const Filter &) = default;
    };
    struct Request
    {
        QString title;
        QString acceptLabel;
        QList<Filter> filters;
        // the folder the dialog starts in
        QString folder;
        bool multiple = true;
        // the window the dialog belongs to, as the desktop names it ("x11:1a00003"), or empty
        QString parentWindow;
    };
    enum class Outcome { chosen, cancelled, unavailable };
    struct Answer
    {
        Outcome outcome = Outcome::unavailable;
        QList<QUrl> files;
    };

    virtual ~FileChooser() = default;

    // Shows the dialog and answers once the user has chosen (the files) or
    // cancelled, or at once when the desktop has no such dialog to show.
    virtual QCoro::Task<Answer> openFiles(Request request) = 0;
};

} // namespace Platform
