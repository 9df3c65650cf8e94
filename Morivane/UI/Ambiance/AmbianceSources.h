#pragma once

#include "Model/Ambiance.h"
#include "UI/Ambiance/AmbianceModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The source pills of the ambiance page and what its saved ambiances' menu
// and dialogs do. The pills follow the mixer; every change goes through the
// mixer, and each save, rename, update and deletion the mixer carried out is
// told by a notice. The dialogs' state is the page's (`AmbianceModel`).
class AmbianceSources : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AmbianceModel *page READ page WRITE setPage NOTIFY pageChanged)
    // each {label, chosen, source, saved}: `source` is the source's stored
    // word, `saved` tells a saved ambiance (the one kind with a menu)
    Q_PROPERTY(QVariantList pills READ pills NOTIFY changed)
    // a preview runs: "Arrêter l'aperçu" stands in place of the save pill
    Q_PROPERTY(bool previewing READ previewing NOTIFY changed)
    Q_PROPERTY(bool saveIsAction READ saveIsAction NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(bool showsRevert READ showsRevert NOTIFY changed)
    Q_PROPERTY(QString revertTitle READ revertTitle NOTIFY changed)
    Q_PROPERTY(QString summaryOfCurrent READ summaryOfCurrent NOTIFY changed)
    // the save dialog's message
    Q_PROPERTY(QString saveMessage READ saveMessage NOTIFY changed)

public:
    explicit AmbianceSources(QObject *parent = nullptr);

    AmbianceModel *page() const { return m_page; }
    void setPage(AmbianceModel *page);

    QVariantList pills() const { return m_state.pills; }
    bool previewing() const { return m_state.previewing; }
    bool saveIsAction() const { return m_state.saveIsAction; }
    bool canSave() const { return m_state.canSave; }
    bool showsRevert() const { return m_state.showsRevert; }
    QString revertTitle() const { return m_state.revertTitle; }
    QString summaryOfCurrent() const { return m_state.summaryOfCurrent; }
    QString saveMessage() const;

    // A name as typed, without the spaces and tabs at either end.
    static QString trimmedName(const QString &name);

    // A pill's click: that source plays, also when it is already on.
    Q_INVOKABLE void select(const QString &source);
    Q_INVOKABLE void endPreview();
    Q_INVOKABLE void revert();
    // "+ Enregistrer": the suggested name in the field, and the save dialog opens.
    Q_INVOKABLE void askSave();
    // The save dialog's "Enregistrer": saves under the trimmed name; true
    // when the mixer saved a new ambiance (and the notice was posted).
    Q_INVOKABLE bool save();
    // The menu of the saved ambiance of that identifier (stored word); an
    // ambiance no longer saved is left alone.
    Q_INVOKABLE void startRename(const QString &source);
    Q_INVOKABLE void update(const QString &source);
    Q_INVOKABLE void askDelete(const QString &source);
    // The rename dialog's "Renommer" and the confirmation's "Supprimer
    // l'ambiance": true when the mixer acted.
    Q_INVOKABLE bool rename();
    Q_INVOKABLE bool deleteConfirmed();

Q_SIGNALS:
    void pageChanged();
    void changed();

private:
    struct State
    {
        QVariantList pills;
        bool previewing = false;
        bool saveIsAction = false;
        bool canSave = false;
        bool showsRevert = false;
        QString revertTitle;
        QString summaryOfCurrent;
        friend bool operator==(const State &, const State &) = default;
    };
    void relink();
    void refresh();
    State state() const;
    std::optional<Ambiance> savedOf(const QString &source) const;
    std::optional<Ambiance> savedWithID(const QUuid &id) const;
    void post(const QString &text) const;

    QPointer<AmbianceModel> m_page;
    QList<QMetaObject::Connection> m_links;
    State m_state;
};
