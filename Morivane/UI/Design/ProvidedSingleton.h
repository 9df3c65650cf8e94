#pragma once

#include <QJSEngine>
#include <QtGlobal>

#include <type_traits>

class QQmlEngine;

// The one way an object that C++ builds and holds reaches QML as a
// singleton: the program (or a test) hands its instance over with `provide`
// before the first view loads, and QML's `create` returns that very
// instance. A QML_SINGLETON type derives from this as well as from QObject:
//
//     class Theme : public QObject, public ProvidedSingleton<Theme>
//
// Qt 6.4 builds a default-constructible singleton type itself and hands QML
// that second instance, ignoring `create`: nothing would listen to what the
// views do with it. So such a type must not be default-constructible, and
// `create` refuses to compile for one.
template <typename T>
class ProvidedSingleton
{
public:
    // The instance the interface uses; the caller keeps ownership and takes
    // it back with `provide(nullptr)` (or by deleting it).
    static void provide(T *instance) { slot() = instance; }
    static T *provided() { return slot(); }

    static T *create(QQmlEngine *, QJSEngine *)
    {
        static_assert(!std::is_default_constructible_v<T>,
                      "Qt would build a second instance of a default-constructible singleton");
        T *instance = slot();
        if (!instance)
            qFatal("the interface was loaded before its %s was provided", T::staticMetaObject.className());
        QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }

protected:
    ProvidedSingleton() = default;
    ~ProvidedSingleton()
    {
        if (slot() == static_cast<T *>(this))
            slot() = nullptr;
    }

private:
    static T *&slot()
    {
        static T *instance = nullptr;
        return instance;
    }
};
