#pragma once

#include "FileManager.h"

#include <QStringList>

namespace Platform::Testing {

// Records what it was asked to reveal or open; answers what the test sets.
class TestFileManager : public FileManager
{
public:
    QCoro::Task<bool> reveal(QString path) override
    {
        m_revealed << path;
        co_return m_answer;
    }

    QCoro::Task<bool> openFolder(QString path) override
    {
        m_opened << path;
        co_return m_answer;
    }

    void setAnswer(bool answer) { m_answer = answer; }
    const QStringList &revealed() const { return m_revealed; }
    const QStringList &opened() const { return m_opened; }

private:
    bool m_answer = true;
    QStringList m_revealed;
    QStringList m_opened;
};

} // namespace Platform::Testing
