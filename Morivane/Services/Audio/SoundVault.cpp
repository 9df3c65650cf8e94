/*
 * Finds the readable file behind a sound's path and opens it for decoding. A path goes through
 * clearFile, which returns it untouched or answers with a deciphered copy from the scratch folder,
 * made first if need be; openFile then opens the result, and open does the same on a worker. The
 * copies on disk are the only state that calls share, and purgeScratch clears them. Errors travel
 * as text inside the returned structs.
 */
#include "Services/Audio/SoundVault.h"

#include "Foundation/Defaults.h"
#include "Foundation/Log.h"
#include "Model/Texts.h"
#include "Services/Audio/SoundProtection.h"
#include "Foundation/WorkerPool.h"
#include "Shared/SharedPaths.h"

#include "Platform/AudioFile.h"
#include "Platform/PoolRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

SoundVault::SoundVault(const Defaults &defaults, QString scratch)
    : m_defaults(defaults)
    , m_scratch(std::move(scratch))
{
}

QString SoundVault::defaultScratch()
{
    return SharedPaths::scratchFolder(QStringLiteral("MorivaneAudio"));
}

QString SoundVault::notASound()
{
    return Texts::tr("Le fichier son est abîmé.");
}

// Only the absolute path is hashed, not the content, so a copy stays in use until the folder is
// purged. The first 16 bytes of the digest give the 32 digits.
QString SoundVault::cachedClearPath(const QString &path) const
{
    const QByteArray digest = QCryptographicHash::hash(QFileInfo(path).absoluteFilePath().toUtf8(),
                                                       QCryptographicHash::Sha256);
    return m_scratch + QLatin1Char('/') + QString::fromLatin1(digest.first(16).toHex()) + QStringLiteral(".m4a");
}

QByteArray SoundVault::key() const
{
    const auto text = m_defaults.string(kKeySetting);
    if (!text)
        return SoundProtection::shippedKey();
    if (auto key = SoundProtection::keyFromText(*text))
        return *key;
    // The warning names the setting but leaves out its value, which may be a mistyped key.
    qCWarning(lcSon, "réglage %s illisible : clé d’origine utilisée", qUtf8Printable(kKeySetting));
    return SoundProtection::shippedKey();
}

SoundVault::Clear SoundVault::clearFile(const QString &path) const
{
    if (QFileInfo(path).suffix() != QStringLiteral("mva"))
        return {path, {}};
    if (auto error = SharedPaths::ensurePrivateFolder(m_scratch))
        return {{}, *error};
    const QString clearPath = cachedClearPath(path);
    // lstat does not follow links, so a link under this name is not taken for the copy; the rename
    // below then replaces the link itself.
    struct stat st = {};
    if (::lstat(QFile::encodeName(clearPath).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return {clearPath, {}};

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    std::optional<QByteArray> clear;
    // An empty file cannot be mapped and goes to the other branch, as does a file whose mapping
    // fails; its zero bytes are then refused as no sound.
    if (const uchar *mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr) {
        clear = SoundProtection::unseal(QByteArrayView(mapped, file.size()), key());
        file.unmap(const_cast<uchar *>(mapped));
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return {{}, file.errorString()};
        clear = SoundProtection::unseal(bytes, key());
    }
    if (!clear)
        return {{}, notASound()};

    // a temporary file is private to us (0600) from the start, and takes the
    // final name in one step
    QTemporaryFile copy(m_scratch + QStringLiteral("/XXXXXX.part"));
    if (!copy.open())
        return {{}, copy.errorString()};
    // Flushed before the rename, so that the final name never stands for a copy with bytes still
    // in the buffer.
    if (copy.write(*clear) != clear->size() || !copy.flush())
        return {{}, copy.errorString()};
    if (std::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(clearPath).constData()) != 0)
        return {{}, QString::fromLocal8Bit(std::strerror(errno))};
    // Every return above lets the temporary file delete itself; from here on the copy must stay.
    copy.setAutoRemove(false);
    return {clearPath, {}};
}

SoundVault::Opened SoundVault::openFile(const QString &path) const
{
    const Clear clear = clearFile(path);
    if (!clear.ok())
        return {nullptr, clear.error};
    QString error;
    std::shared_ptr<Platform::AudioFile> file = Platform::AudioFile::open(clear.path, &error);
    return {std::move(file), error};
}

QFuture<SoundVault::Opened> SoundVault::open(const QString &path) const
{
    // The task owns a copy of the vault, but that copy still refers to the same Defaults, which
    // must outlive the task.
    return Platform::runOn(WorkerPool::files(), [vault = *this, path] { return vault.openFile(path); });
}

void SoundVault::purgeScratch() const
{
    // Besides being a real folder, it must belong to the current user before anything in it is
    // deleted.
    struct stat st = {};
    if (::lstat(QFile::encodeName(m_scratch).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return;
    QDir(m_scratch).removeRecursively();
}
