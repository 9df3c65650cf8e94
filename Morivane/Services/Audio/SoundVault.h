#pragma once

#include <QFuture>
#include <QString>

#include <memory>

class Defaults;

namespace Platform {
class AudioFile;
}

// The one way to reach a sound or music file for playback. An ordinary file
// is used where it lies. A protected file (extension "mva", exactly) is
// deciphered once per run and path into a clear copy in a private scratch
// folder, named after the SHA-256 of its path; the folder is purged when the
// application starts and quits, so clear copies do not outlive a run.
//
// The key is the setting "audio.vaultKey" (64 hexadecimal digits), by default
// the key the product ships with; it is never logged. Safe to use from any
// thread; opens of the same file at once may both decipher, each replacing
// the copy atomically with the same bytes.
class SoundVault
{
public:
    static inline const QString kKeySetting = QStringLiteral("audio.vaultKey");

    // What to read for a sound file: the file itself or its clear copy.
    struct Clear
    {
        QString path;
        QString error; // empty on success; "Le fichier son est abîmé." for bytes that are no protected sound
        bool ok() const { return error.isEmpty(); }
    };

    SoundVault(const Defaults &defaults, QString scratch);

    // "$XDG_RUNTIME_DIR/MorivaneAudio", else "/tmp/MorivaneAudio-<uid>".
    static QString defaultScratch();
    // The vault's own failure text.
    static QString notASound();

    QString scratch() const { return m_scratch; }
    // The clear copy of the protected file at `path`: 32 hexadecimal digits
    // of its path's SHA-256, with the extension "m4a".
    QString cachedClearPath(const QString &path) const;

    // Works out the file to read, deciphering a protected file on the calling
    // thread when its copy does not exist yet.
    Clear clearFile(const QString &path) const;

    // A sound or music file opened for decoding, or why not.
    struct Opened
    {
        std::shared_ptr<Platform::AudioFile> file;
        QString error;
    };
    // On the calling thread.
    Opened openFile(const QString &path) const;
    // On the file workers; the vault may go before the result comes.
    QFuture<Opened> open(const QString &path) const;

    // Removes the scratch folder and what it holds; a folder that is missing,
    // or a link in its place, is left as it is, silently.
    void purgeScratch() const;

private:
    QByteArray key() const;

    const Defaults &m_defaults;
    QString m_scratch;
};
