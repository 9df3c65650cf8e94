/*
 * Turns the bytes of a sound file into one sealed block and back, through OpenSSL's EVP calls.
 * seal lays out signature, nonce, enciphered body and tag in a single buffer; unseal walks the
 * same offsets and hands out the clear bytes once the tag has matched. Both want the raw key,
 * which keyFromText makes from its text form. Nothing is shared between calls, each having its own
 * cipher context, and a failing step ends in an empty result without saying which one it was.
 */
#include "Services/Audio/SoundProtection.h"

#include <QString>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace SoundProtection {

namespace {

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The allocation can fail and leave this null, so seal and unseal test it before their first EVP
// call; the deleter frees the context on every early return.
Context newContext()
{
    return Context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

const unsigned char *bytes(QByteArrayView data)
{
    return reinterpret_cast<const unsigned char *>(data.data());
}

unsigned char *bytes(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

} // namespace

QByteArray magic()
{
    return QByteArrayLiteral("MRVN\x01");
}

QByteArray shippedKey()
{
    return QByteArray::fromHex("6d3c0a9e41f27b58c6e1d49a0b73f25e8a19c4d07e62b5f3915ac08e7d264bf1");
}

std::optional<QByteArray> keyFromText(const QString &text)
{
    static const QString digits = QStringLiteral("0123456789abcdefABCDEF");
    if (text.size() != 2 * kKeyBytes)
        return std::nullopt;
    // QByteArray::fromHex skips characters that are no digits, so without this check 64 characters
    // with two bad ones would give a shorter key instead of a refusal.
    for (const QChar c : text) {
        if (!digits.contains(c))
            return std::nullopt;
    }
    return QByteArray::fromHex(text.toLatin1());
}

QByteArray seal(const QByteArray &clear, const QByteArray &key, const QByteArray &givenNonce)
{
    if (key.size() != kKeyBytes || (!givenNonce.isEmpty() && givenNonce.size() != kNonceBytes))
        return {};
    const QByteArray head = magic();
    // The signature takes 5 bytes, so a sound of 100 bytes gives 5 + 12 + 100 + 16 = 133.
    QByteArray out(head.size() + kNonceBytes + clear.size() + kTagBytes, Qt::Uninitialized);
    std::copy(head.begin(), head.end(), out.begin());
    unsigned char *nonce = bytes(out) + head.size();
    if (!givenNonce.isEmpty())
        std::copy(givenNonce.begin(), givenNonce.end(), nonce);
    else if (RAND_bytes(nonce, kNonceBytes) != 1)
        return {};
    auto ctx = newContext();
    int length = 0;
    unsigned char *body = nonce + kNonceBytes;
    // The order matters: the nonce length is set before key and nonce go in, the signature is fed
    // with no output buffer (authenticated, not enciphered) before the body, and the tag exists
    // only after the final call. GCM does not pad, so the body is as long as the clear bytes.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), nonce) != 1
        || EVP_EncryptUpdate(ctx.get(), nullptr, &length, bytes(head), int(head.size())) != 1
        || EVP_EncryptUpdate(ctx.get(), body, &length, bytes(clear), int(clear.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), body + length, &length) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, body + clear.size()) != 1)
        return {};
    return out;
}

std::optional<QByteArray> unseal(QByteArrayView sealed, const QByteArray &key)
{
    const QByteArray head = magic();
    // The length is tested before the signature is read: anything under 33 bytes is refused, which
    // also keeps bodySize from going negative.
    if (key.size() != kKeyBytes || sealed.size() < head.size() + kNonceBytes + kTagBytes
        || sealed.first(head.size()) != QByteArrayView(head))
        return std::nullopt;
    const unsigned char *nonce = bytes(sealed) + head.size();
    const unsigned char *body = nonce + kNonceBytes;
    const qsizetype bodySize = sealed.size() - head.size() - kNonceBytes - kTagBytes;
    QByteArray clear(bodySize, Qt::Uninitialized);
    // Copied because the control call takes a writable pointer, while the sealed bytes may be a
    // read-only mapping.
    QByteArray tag(reinterpret_cast<const char *>(body + bodySize), kTagBytes);
    auto ctx = newContext();
    int length = 0;
    // The update fills the clear buffer before anything is proved; only the final call compares
    // the tag, so a wrong key or a changed byte fails there and the buffer is dropped.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), nonce) != 1
        || EVP_DecryptUpdate(ctx.get(), nullptr, &length, bytes(head), int(head.size())) != 1
        || EVP_DecryptUpdate(ctx.get(), bytes(clear), &length, body, int(bodySize)) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), bytes(clear) + length, &length) != 1)
        return std::nullopt;
    return clear;
}

} // namespace SoundProtection
