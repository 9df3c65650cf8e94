#pragma once

#include "FileManager.h"

#include <QStringList>

namespace Platform::Testing {

// Records what it was asked to reveal; answers what the test sets.
class TestFileManager : public FileManager
{
public:
    QCoro::Task<bool> reveal(QString path) override
    {
        m_revealed << path;
        co_return m_answer;
    }

    void setAnswer(bool answer) { m_answer = answer; }
    const QStringList &revealed() const { return m_revealed; }

private:
    bool m_answer = true;
    QStringList m_revealed;
};

} // namespace Platform::Testing
