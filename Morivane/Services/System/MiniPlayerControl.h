#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <optional>

// What the mini player's content sees of its controller: the size it lays
// out for and the commands of its buttons and menu. The controller lives
// above the interface; this is its face below it. Main thread only.
class MiniPlayerControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Size size READ size NOTIFY sizeChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(bool automatic READ automatic WRITE setAutomatic NOTIFY automaticChanged)

public:
    // In the order of growing.
    enum class Size { compact, normal, expanded };
    Q_ENUM(Size)

    using QObject::QObject;
    ~MiniPlayerControl() override = default;

    // The panel's exact dimensions for a size.
    static QSize dimensions(Size size)
    {
        switch (size) {
        case Size::compact:
            return {356, 64};
        case Size::normal:
            return {356, 152};
        case Size::expanded:
            return {416, 432};
        }
        return {356, 152};
    }
    static QString rawValue(Size size)
    {
        switch (size) {
        case Size::compact:
            return QStringLiteral("compact");
        case Size::normal:
            return QStringLiteral("normal");
        case Size::expanded:
            return QStringLiteral("expanded");
        }
        return QStringLiteral("normal");
    }
    static std::optional<Size> fromRawValue(const QString &raw)
    {
        for (const auto size : {Size::compact, Size::normal, Size::expanded})
            if (rawValue(size) == raw)
                return size;
        return std::nullopt;
    }

    virtual Size size() const = 0;
    virtual bool isOpen() const = 0;
    virtual bool automatic() const = 0;
    virtual void setAutomatic(bool automatic) = 0;

    Q_INVOKABLE virtual void toggle() = 0;
    // The user's dismissal: no automatic show until the gallery comes back.
    Q_INVOKABLE virtual void close() = 0;
    // Brings the gallery up and hides, without counting as a dismissal.
    Q_INVOKABLE virtual void showGallery() = 0;
    Q_INVOKABLE virtual void grow() = 0;
    Q_INVOKABLE virtual void shrink() = 0;
    Q_INVOKABLE virtual void setSize(MiniPlayerControl::Size size) = 0;

Q_SIGNALS:
    void sizeChanged();
    void isOpenChanged();
    void automaticChanged();
};
