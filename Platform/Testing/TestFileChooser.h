#pragma once

#include "FileChooser.h"

#include <QList>

namespace Platform::Testing {

// Records each request; answers what the test sets (by default: no
// chooser on this desktop).
class TestFileChooser : public FileChooser
{
public:
    QCoro::Task<Answer> openFiles(Request request) override
    {
        m_requests << request;
        // a copy: `co_return m_answer` would move it out, and the next
        // request would get an empty answer
        co_return Answer(m_answer);
    }

    void setAnswer(Answer answer) { m_answer = std::move(answer); }
    const QList<Request> &requests() const { return m_requests; }

private:
    Answer m_answer;
    QList<Request> m_requests;
};

} // namespace Platform::Testing
