#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

#include <unistd.h>

// Makes a folder unwritable for as long as it lives, even for root (which
// ignores permissions): then the folder is made immutable. `held` says
// whether that worked, so a test can skip where it cannot.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(QString path)
        : m_path(std::move(path))
    {
        if (::geteuid() == 0)
            m_held = attribute(QStringLiteral("+i"));
        else
            m_held = QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~ReadOnlyFolder()
    {
        if (::geteuid() == 0)
            attribute(QStringLiteral("-i"));
        else
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool held() const { return m_held; }

private:
    bool attribute(const QString &change) const
    {
        QProcess chattr;
        chattr.start(QStringLiteral("chattr"), {change, m_path});
        return chattr.waitForFinished(5000) && chattr.exitStatus() == QProcess::NormalExit && chattr.exitCode() == 0;
    }

    QString m_path;
    bool m_held = false;
};
