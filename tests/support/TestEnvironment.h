#pragma once

#include <QString>

#include <functional>

#include <gtest/gtest.h>

// Points every place a test could touch at a fresh temporary folder: the
// settings store, $HOME and the XDG folders. A new folder for each test.
namespace TestEnvironment {

// Called once by the test main before the Qt application exists.
void prepareProcess();
// What the program's own test main does at the start and the end of each
// test, inside the test's folders (the application's settings store).
void setHooks(std::function<void()> afterStart, std::function<void()> beforeEnd);
// The current test's private folder.
QString folder();
// A path inside the current test's folder.
QString path(const QString &relative);

class Listener : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo &info) override;
    void OnTestEnd(const ::testing::TestInfo &info) override;
};

} // namespace TestEnvironment
