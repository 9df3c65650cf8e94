#pragma once

#include <QString>

#include <QCoro/QCoroTask>

namespace Platform {

// The desktop's file manager.
class FileManager
{
public:
    virtual ~FileManager() = default;

    // Opens a file manager window that shows the file or folder at `path`,
    // selected in its parent folder where the file manager can do that.
    // Answers whether a file manager was asked to show it.
    virtual QCoro::Task<bool> reveal(QString path) = 0;
    // Opens a file manager window on the folder at `path` itself. Answers
    // whether something was asked to open it.
    virtual QCoro::Task<bool> openFolder(QString path) = 0;
};

} // namespace Platform
