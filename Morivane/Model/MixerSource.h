#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUuid>

// What the mixer plays when no preview runs: the scene ambiance, one saved
// ambiance, or the unsaved draft. Two sources are equal by kind and, for a
// saved ambiance, by its identifier.
class MixerSource
{
public:
    enum class Kind { scene, saved, draft };

    MixerSource() = default;
    static MixerSource scene() { return MixerSource(Kind::scene, {}); }
    static MixerSource saved(QUuid id) { return MixerSource(Kind::saved, id); }
    static MixerSource draft() { return MixerSource(Kind::draft, {}); }

    Kind kind() const { return m_kind; }
    bool isScene() const { return m_kind == Kind::scene; }
    bool isSaved() const { return m_kind == Kind::saved; }
    bool isDraft() const { return m_kind == Kind::draft; }
    // The saved ambiance's identifier; null for the other kinds.
    QUuid savedID() const { return m_id; }

    // The stored word: "scene", "draft", or the identifier in upper case,
    // in groups 8-4-4-4-12.
    QString word() const;

    friend bool operator==(const MixerSource &a, const MixerSource &b)
    {
        return a.m_kind == b.m_kind && (a.m_kind != Kind::saved || a.m_id == b.m_id);
    }

private:
    MixerSource(Kind kind, QUuid id)
        : m_kind(kind)
        , m_id(kind == Kind::saved ? id : QUuid())
    {
    }

    Kind m_kind = Kind::scene;
    QUuid m_id;
};

size_t qHash(const MixerSource &source, size_t seed = 0) noexcept;
