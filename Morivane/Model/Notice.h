#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

// A transient message shown over the pages, already in the interface language.
struct Notice
{
    Q_GADGET
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool isError READ isError)
public:
    enum class Kind { info, error };
    Q_ENUM(Kind)

    Kind kind = Kind::info;
    QString text;

    bool isError() const { return kind == Kind::error; }

    friend bool operator==(const Notice &, const Notice &) = default;
};

Q_DECLARE_METATYPE(Notice)
