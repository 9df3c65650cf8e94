#pragma once

#include "Platform/FileChooser.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class QWindow;

// Asks the desktop's own file chooser for the files to import, starting in
// the pictures folder. Where the desktop has none, the page shows the
// toolkit's dialog instead (`fallbackWanted`), starting there too.
class ImportChooser : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER m_title NOTIFY requestChanged)
    Q_PROPERTY(QString acceptLabel MEMBER m_acceptLabel NOTIFY requestChanged)
    // as the toolkit's dialog takes them: "Images (*.jpg *.png)"
    Q_PROPERTY(QStringList nameFilters MEMBER m_nameFilters NOTIFY requestChanged)
    Q_PROPERTY(QUrl picturesFolder READ picturesFolder CONSTANT)
    // the desktop's chooser shows
    Q_PROPERTY(bool showing READ isShowing NOTIFY showingChanged)

public:
    explicit ImportChooser(QObject *parent = nullptr);

    // The chooser every ImportChooser asks; the caller keeps it. None: the toolkit's dialog.
    static void provide(Platform::FileChooser *chooser);
    void setChooser(Platform::FileChooser *chooser) { m_chooser = chooser; }

    // The user's pictures folder (XDG_PICTURES_DIR), else the home folder.
    static QUrl picturesFolder();
    // The toolkit's name filters as the chooser's type list.
    static QList<Platform::FileChooser::Filter> filters(const QStringList &nameFilters);

    bool isShowing() const { return m_showing; }
    // Opens the chooser over `window`; nothing while it shows already.
    Q_INVOKABLE void choose(QWindow *window);

Q_SIGNALS:
    void requestChanged();
    void showingChanged();
    void chosen(const QList<QUrl> &files);
    void fallbackWanted();

private:
    QCoro::Task<> run(Platform::FileChooser::Request request);
    void setShowing(bool showing);

    Platform::FileChooser *m_chooser = nullptr;
    QString m_title;
    QString m_acceptLabel;
    QStringList m_nameFilters;
    bool m_showing = false;
};
