#pragma once

#include "Model/AudioStateView.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AudioMixer;

// The audio wording for the pages: the words of the mixer's state, kept
// current as the mixer and its sound catalogue change; `wordsChanged` only
// when something the words read has changed.
class AudioWording : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *mixer READ mixerObject WRITE setMixerObject NOTIFY mixerChanged)
    Q_PROPERTY(QString title READ title NOTIFY wordsChanged)
    // empty when the ambiance has no music family: no line to show
    Q_PROPERTY(QString music READ music NOTIFY wordsChanged)
    Q_PROPERTY(QString sounds READ sounds NOTIFY wordsChanged)
    Q_PROPERTY(QString suggestedName READ suggestedName NOTIFY wordsChanged)
    Q_PROPERTY(QString state READ state NOTIFY wordsChanged)
    Q_PROPERTY(QString note READ note NOTIFY wordsChanged)
    Q_PROPERTY(QString sourceName READ sourceName NOTIFY wordsChanged)
    Q_PROPERTY(QString sourceKind READ sourceKind NOTIFY wordsChanged)
    // each {name, on, source}: the source as stored ("scene", "draft" or the
    // saved ambiance's identifier)
    Q_PROPERTY(QVariantList choices READ choices NOTIFY wordsChanged)

public:
    explicit AudioWording(QObject *parent = nullptr);
    explicit AudioWording(AudioMixer &mixer, QObject *parent = nullptr);

    QObject *mixerObject() const;
    void setMixerObject(QObject *mixer);

    QString title() const;
    QString music() const;
    QString sounds() const;
    QString suggestedName() const;
    QString state() const;
    QString note() const;
    QString sourceName() const;
    QString sourceKind() const;
    QVariantList choices() const;

Q_SIGNALS:
    void mixerChanged();
    void wordsChanged();

private:
    void setMixer(AudioMixer *mixer);
    void refresh();

    QPointer<AudioMixer> m_mixer;
    QList<QMetaObject::Connection> m_links;
    AudioStateView m_view;
};
