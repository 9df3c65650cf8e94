#pragma once

// Whether this process can show windows: a display to connect to, or a Qt
// platform that needs none (the tests' offscreen one). The three programs
// read their command line first and ask this before any GUI object exists,
// so that --help and --version work without a display.
namespace DisplayCheck {
bool canShowWindows();
} // namespace DisplayCheck
