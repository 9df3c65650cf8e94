/*
 * Keeps one word in a text file of the shared container and reads it back as the face to show.
 * save() and load() both take the path from url(), so they agree on the file or both do without
 * one. The word's age is not stored: load() takes it from the file's modification time. Neither
 * reports a failure, since reading has "play" to fall back on.
 */
#include "Shared/WidgetFace.h"

#include "Shared/SharedFiles.h"
#include "Shared/SharedPaths.h"
#include "Shared/WidgetSnapshot.h"

#include <QStringDecoder>

namespace WidgetFace {

namespace {

// One word; anything much larger was not written by a widget button.
constexpr qint64 maxFaceBytes = 64 * 1024;

QString play()
{
    return QStringLiteral("play");
}

} // namespace

std::optional<QUrl> url()
{
    const auto container = WidgetSnapshot::container();
    if (!container)
        return std::nullopt;
    return QUrl::fromLocalFile(*container + QStringLiteral("/widget-face.txt"));
}

void save(const QString &word)
{
    const auto container = WidgetSnapshot::container();
    const auto file = url();
    // ensurePrivateFolder() returns an error or nothing, so a value here means the folder is not
    // ready and the word is dropped.
    if (!container || !file || SharedPaths::ensurePrivateFolder(*container))
        return;
    (void)SharedFiles::writeAtomically(file->toLocalFile(), word.toUtf8());
}

QString load(SharedDate now)
{
    const auto file = url();
    if (!file)
        return play();
    // the content and the time of the same version of the file
    const auto contents = SharedFiles::readRegular(file->toLocalFile(), maxFaceBytes);
    if (!contents)
        return play();
    // Stateless makes a sequence cut off at the end of the bytes an error instead of a remainder
    // kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(contents->bytes);
    if (decoder.hasError())
        return play();
    const QString word = text.trimmed();
    if (word.isEmpty())
        return play();
    // An age of exactly 300 s still keeps the word, 301 s does not. A file dated after `now` has a
    // negative age and keeps it too.
    if (word != play() && now.seconds - contents->stamp.modified().seconds > staleAfterSeconds)
        return play();
    return word;
}

} // namespace WidgetFace
