#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>

// The frosted copies of the scene pictures that lie behind the glass: each
// picture made small and blurred once, off the interface thread, and kept
// while it is in use, so that every panel over it draws the same copy and
// a frame costs nothing more than a small texture.
class FrostedPictures : public QObject
{
    Q_OBJECT

public:
    // The width of a frosted copy, and the blur's radius at that width.
    static constexpr int kWidth = 240;
    static constexpr int kRadius = 5;
    // How many copies are kept (the backdrop, a page's scene, one fading).
    static constexpr int kKept = 6;

    // The one the interface's panels share (main thread).
    static FrostedPictures &shared();

    // The frosted copy of `picture`, downscaled to `kWidth` and blurred:
    // three box blurs, about a Gaussian.
    static QImage frost(const QImage &picture);

    // The copy of `picture` when it is ready; otherwise the copy is made
    // and `ready` tells when.
    std::optional<QImage> frosted(const QImage &picture);

Q_SIGNALS:
    void ready(qint64 pictureKey);

private:
    QHash<qint64, QImage> m_done;
    QList<qint64> m_order; // oldest first
    QSet<qint64> m_making;
};
