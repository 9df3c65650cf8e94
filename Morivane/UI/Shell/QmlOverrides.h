#pragma once

#include <QQmlAbstractUrlInterceptor>
#include <QString>

#include <memory>

class QQmlEngine;

// Stands files of a folder in for the interface module's QML files of the
// same path ("Browse/BrowseCell.qml"), so that a timing program can measure
// the real window and page with one part swapped for a plain one. Only a
// test run takes the folder, from MORIVANE_QML_OVERRIDES.
class QmlOverrides final : public QQmlAbstractUrlInterceptor
{
public:
    explicit QmlOverrides(QString folder);

    QUrl intercept(const QUrl &url, DataType type) override;

    // Installs the environment's overrides on `engine` in a test run; the
    // engine then owns nothing: the returned object must outlive it.
    static std::unique_ptr<QmlOverrides> install(QQmlEngine &engine);

private:
    QString m_folder;
};
