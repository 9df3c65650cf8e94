#pragma once

#include "Model/SleepTimer.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AudioMixer;

// The content of every sleep-timer menu, so that the choices, their order
// and their check marks are the same everywhere: "Désactivé", the two focus
// cycles, the sleep timers, then the end-chime switch, with dividers and
// section headings between. It keeps nothing: each row reads the mixer.
class SleepTimerChoices : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *mixer READ mixerObject WRITE setMixerObject NOTIFY mixerChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "item", "divider" or "section"
        TitleRole,
        CheckedRole,
        SymbolRole,  // "checkmark" on a checked item, else empty
        MinutesRole, // a timer item's length (0 for "Désactivé"), else -1
    };
    enum class Kind { item, divider, section };

    explicit SleepTimerChoices(QObject *parent = nullptr);
    explicit SleepTimerChoices(AudioMixer &mixer, QObject *parent = nullptr);

    QObject *mixerObject() const;
    void setMixerObject(QObject *mixer);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Acts as picking the row: a timer item sets that timer (from its full
    // length), the chime item flips the chime; other rows do nothing.
    Q_INVOKABLE void trigger(int row);

Q_SIGNALS:
    void mixerChanged();

private:
    struct Row
    {
        Kind kind;
        const char *text; // none: the timer's own title
        std::optional<SleepTimer> timer; // a timer item
        bool chime = false;              // the chime item
    };
    static const QList<Row> &rows();
    static QString title(const Row &row);
    bool isChecked(const Row &row) const;
    void setMixer(AudioMixer *mixer);

    QPointer<AudioMixer> m_mixer;
    QList<QMetaObject::Connection> m_links;
};
