#pragma once

#include <QStringList>

namespace Platform::CodecLibraries {

// FFmpeg and libheif bring about ninety shared libraries with them (every
// codec they were built with), which took a start longer to load than the
// rest of the program's libraries together. The programs do not link them:
// the functions of theirs that we call are defined in CodecLibraries.cpp,
// and each loads its library the first time it runs and hands the call on.
// A start that decodes nothing loads none of them.

// The functions whose library or symbol cannot be found, as
// "library: function"; empty on a sound installation. Loads every library.
QStringList unresolved();

// Whether any of the libraries has been loaded by this process yet.
bool anyLoaded();

} // namespace Platform::CodecLibraries
