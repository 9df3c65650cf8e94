/*
 * Checks how SoundVault hands out a readable path for a sound file. An ordinary file is returned
 * as it lies, while a protected one is deciphered into a scratch folder and that copy serves until
 * the folder is purged. The tests seal their own files with SoundProtection, open them through the
 * vault, and look at the path, the error and what is left in the scratch folder. They also cover
 * damaged files, a changed key and scratch folders that the vault must refuse.
 */
#include "Services/Audio/SoundVault.h"

#include "Foundation/Defaults.h"
#include "Services/Audio/SoundProtection.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {



int mode(const QString &path)
{
    struct stat st = {};
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky,
    // so a stray special bit fails a comparison too. A failed stat gives -1, which no real mode
    // equals.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

class SoundVaultTest : public ::testing::Test
{
protected:
    // Seals the clear bytes with the given key, writes them below the test's folder and returns
    // the full path.
    QString protect(const QString &relative, const QByteArray &clear,
                    const QByteArray &key = SoundProtection::shippedKey())
    {
        const QString path = TestEnvironment::path(relative);
        writeFile(path, SoundProtection::seal(clear, key));
        return path;
    }
    QStringList copies() const
    {
        // Hidden and system entries are listed too, so a leftover temporary file would count as a
        // copy. A folder that does not exist gives an empty list.
        return QDir(vault.scratch()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    Defaults defaults{TestEnvironment::path(QStringLiteral("settings.json"))};
    SoundVault vault{defaults, TestEnvironment::path(QStringLiteral("run/MorivaneAudio"))};
};

TEST_F(SoundVaultTest, OrdinaryFilesAreReadWhereTheyLieWhateverTheCaseOfTheirName)
{
    for (const auto *name : {"a.m4a", "a.MVA", "a.Mva", "mva"}) {
        const QString path = TestEnvironment::path(QString::fromLatin1(name));
        // The content is sealed in each case, yet the path comes back unchanged: the name decides,
        // and only the lower-case ending .mva marks a protected file.
        writeFile(path, SoundProtection::seal("clair", SoundProtection::shippedKey()));
        const auto clear = vault.clearFile(path);
        EXPECT_TRUE(clear.ok()) << name;
        EXPECT_EQ(clear.path, path) << name;
    }
    // Ordinary files need no copy, so the scratch folder must not even have been created.
    EXPECT_FALSE(QFileInfo::exists(vault.scratch()));
}

TEST_F(SoundVaultTest, AProtectedFileIsDecipheredOncePerRunIntoAPrivateCopy)
{
    const QString path = protect(QStringLiteral("sons/feu.mva"), "le son du feu");
    const auto first = vault.clearFile(path);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    EXPECT_EQ(first.path, vault.cachedClearPath(path));
    EXPECT_TRUE(QFileInfo(first.path).fileName().contains(QRegularExpression(QStringLiteral("^[0-9a-f]{32}\\.m4a$"))));
    EXPECT_EQ(readFile(first.path), "le son du feu");
    // Both the folder and the copy are open to their owner alone, since the copy holds the sound
    // in clear.
    EXPECT_EQ(mode(vault.scratch()), 0700);
    EXPECT_EQ(mode(first.path), 0600);

    // the copy serves the rest of the run, even when the file changes behind it
    writeFile(path, "n’importe quoi");
    const auto second = vault.clearFile(path);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.path, first.path);
    EXPECT_EQ(readFile(second.path), "le son du feu");
    EXPECT_EQ(copies().size(), 1);

    // only a purge makes the next open decipher again
    vault.purgeScratch();
    EXPECT_FALSE(QFileInfo::exists(vault.scratch()));
    // The error proves that the file was read again: it now holds the bytes written above, which
    // are no protected sound.
    EXPECT_EQ(vault.clearFile(path).error, SoundVault::notASound());
}

TEST_F(SoundVaultTest, TheSameNameInTwoFoldersGivesTwoCopies)
{
    // The two files share their name but not their content, so a copy named after the file name
    // alone would serve the wrong sound.
    const QString a = protect(QStringLiteral("un/pluie.mva"), "pluie une");
    const QString b = protect(QStringLiteral("deux/pluie.mva"), "pluie deux");
    const auto clearA = vault.clearFile(a);
    const auto clearB = vault.clearFile(b);
    ASSERT_TRUE(clearA.ok() && clearB.ok());
    EXPECT_NE(clearA.path, clearB.path);
    EXPECT_EQ(readFile(clearA.path), "pluie une");
    EXPECT_EQ(readFile(clearB.path), "pluie deux");
}

TEST_F(SoundVaultTest, BytesThatAreNoProtectedSoundFailAndLeaveNoCopy)
{
    QByteArray sealed = SoundProtection::seal("un son", SoundProtection::shippedKey());
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    QByteArray flipped = sealed;
    // Flips a single bit 20 bytes before the end, leaving the length and the beginning as they
    // were.
    flipped[flipped.size() - 20] = char(flipped[flipped.size() - 20] ^ 0x01);
    QByteArray otherVersion = sealed;
    otherVersion[4] = 2;
    // The clear sound's literal is split after \x20 because the f that follows is a hexadecimal
    // digit and would be taken into the escape. The length of 12 (4 + 8 bytes) is given because
    // the bytes start with zeros, where a C string would end.
    const QList<Case> cases{
        {"a changed byte", flipped},
        {"another version byte", otherVersion},
        {"cut short", sealed.first(sealed.size() - 1)},
        {"the signature alone", SoundProtection::magic()},
        {"empty", {}},
        {"a clear sound file", QByteArray("\0\0\0\x20" "ftypM4A ", 12)},
        {"another key", SoundProtection::seal("un son", QByteArray(32, 'k'))},
    };
    for (const auto &c : cases) {
        const QString path = TestEnvironment::path(QStringLiteral("abime.mva"));
        // Each round overwrites the same path, which works only because a failed open leaves no
        // copy that could answer for the next one.
        writeFile(path, c.bytes);
        const auto clear = vault.clearFile(path);
        EXPECT_EQ(clear.error, QStringLiteral("Le fichier son est abîmé.")) << c.name;
        EXPECT_TRUE(clear.path.isEmpty()) << c.name;
        EXPECT_EQ(copies(), QStringList()) << c.name;
    }
}

TEST_F(SoundVaultTest, TheKeyIsASettingWhoseDefaultIsTheShippedKey)
{
    const QByteArray key(32, '\x5a');
    const QString path = protect(QStringLiteral("cle.mva"), "son à clé", key);
    // The file is sealed with another key than the shipped one, so it must fail until the setting
    // is changed.
    EXPECT_EQ(vault.clearFile(path).error, SoundVault::notASound());
    // The key is stored as hexadecimal text, 64 characters for 32 bytes. The same vault object
    // then opens the file, so the setting is read at the time of opening and the earlier failure
    // is not remembered.
    defaults.set(SoundVault::kKeySetting, QString::fromLatin1(key.toHex()));
    const auto clear = vault.clearFile(path);
    ASSERT_TRUE(clear.ok());
    EXPECT_EQ(readFile(clear.path), "son à clé");

    // a setting that is no key falls back to the shipped one
    vault.purgeScratch();
    defaults.set(SoundVault::kKeySetting, QStringLiteral("pas une clé"));
    const QString shipped = protect(QStringLiteral("livre.mva"), "son livré");
    EXPECT_TRUE(vault.clearFile(shipped).ok());
}

TEST_F(SoundVaultTest, PurgingAMissingFolderIsSilent)
{
    ASSERT_FALSE(QFileInfo::exists(vault.scratch()));
    vault.purgeScratch();
    EXPECT_FALSE(QFileInfo::exists(vault.scratch()));
}

TEST_F(SoundVaultTest, AScratchFolderThatIsALinkIsRefusedAndNeverEmptied)
{
    const QString elsewhere = TestEnvironment::path(QStringLiteral("ailleurs"));
    writeFile(elsewhere + QStringLiteral("/garde.txt"), "à garder");
    // Only the parent is created, so that the link can take the scratch folder's own place.
    QDir().mkpath(QFileInfo(vault.scratch()).absolutePath());
    ASSERT_TRUE(QFile::link(elsewhere, vault.scratch()));

    const QString path = protect(QStringLiteral("feu.mva"), "feu");
    const auto clear = vault.clearFile(path);
    EXPECT_FALSE(clear.ok());
    // The error must differ from the one for a damaged file, because here the folder is at fault
    // and not the sound.
    EXPECT_NE(clear.error, SoundVault::notASound());
    vault.purgeScratch();
    // The purge must not follow the link: the file behind it survives, and so does the link
    // itself.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), QStringList{QStringLiteral("garde.txt")});
    EXPECT_TRUE(QFileInfo(vault.scratch()).isSymLink());
}

TEST_F(SoundVaultTest, AScratchFolderOfAnotherUserIsRefusedAndLeftAlone)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    ASSERT_TRUE(QDir().mkpath(vault.scratch()));
    writeFile(vault.scratch() + QStringLiteral("/leur.m4a"), "à eux");
    // The tests run as user 0 at this point, so any other id makes the folder someone else's.
    ASSERT_EQ(::chown(QFile::encodeName(vault.scratch()).constData(), 65534, 65534), 0);

    const auto clear = vault.clearFile(protect(QStringLiteral("feu.mva"), "feu"));
    EXPECT_FALSE(clear.ok());
    EXPECT_TRUE(clear.error.contains(QStringLiteral("autre utilisateur"))) << clear.error.toStdString();
    vault.purgeScratch();
    // The list shows two things: the purge did not delete the other user's file, and the refused
    // open added no copy beside it.
    EXPECT_EQ(copies(), QStringList{QStringLiteral("leur.m4a")});
}

TEST(SoundVault, TheScratchFolderIsInTheRuntimeFolder)
{
    // Only the path is compared, taken from XDG_RUNTIME_DIR as it stands in the environment; no
    // folder is created.
    EXPECT_EQ(SoundVault::defaultScratch(), QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")) + QStringLiteral("/MorivaneAudio"));
}

} // namespace
