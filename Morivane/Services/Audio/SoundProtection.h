#pragma once

#include <QByteArray>

#include <optional>

// The layout of a protected sound file (".mva"): the signature "MRVN" and the
// byte 1, a 12-byte random nonce, the sound file enciphered with AES-256-GCM
// under a 32-byte key, and the 16-byte tag. The signature is authenticated
// with the sound, so foreign or damaged bytes never pass for a sound. The
// sample content generator writes these files with the same functions.
namespace SoundProtection {

inline constexpr int kKeyBytes = 32;
inline constexpr int kNonceBytes = 12;
inline constexpr int kTagBytes = 16;
// "MRVN" followed by the byte 1
QByteArray magic();

// The key the product ships with: the default of the setting that holds it.
QByteArray shippedKey();
// 64 hexadecimal digits, as the setting stores a key; none when not a key.
std::optional<QByteArray> keyFromText(const QString &text);

// Empty when `key` is not 32 bytes or the random source fails. A fresh random
// nonce unless one is given (the sample content, which must come out the same
// at every run, derives it from the sound).
QByteArray seal(const QByteArray &clear, const QByteArray &key, const QByteArray &nonce = {});
// None when the bytes are not a sound protected with `key`.
std::optional<QByteArray> unseal(QByteArrayView sealed, const QByteArray &key);

} // namespace SoundProtection
