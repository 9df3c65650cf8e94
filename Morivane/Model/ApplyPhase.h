#pragma once

#include <QMetaType>
#include <QObject>

// The progress of a scene being posed: display n of m, downloading, preparing.
struct ApplyPhase
{
    Q_GADGET
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(int screen MEMBER screen)
    Q_PROPERTY(int of MEMBER of)
public:
    enum class Kind { screen, downloading, preparing };
    Q_ENUM(Kind)

    Kind kind = Kind::preparing;
    int screen = 0; // from 1, for `screen`
    int of = 0;

    static ApplyPhase onScreen(int n, int m) { return {Kind::screen, n, m}; }
    static ApplyPhase downloading() { return {Kind::downloading, 0, 0}; }
    static ApplyPhase preparing() { return {Kind::preparing, 0, 0}; }

    friend bool operator==(const ApplyPhase &, const ApplyPhase &) = default;
};

Q_DECLARE_METATYPE(ApplyPhase)
