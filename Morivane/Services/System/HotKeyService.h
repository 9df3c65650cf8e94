#pragma once

#include <QKeyCombination>
#include <QList>
#include <QMetaObject>
#include <QObject>

#include <array>
#include <functional>
#include <optional>

class Defaults;

namespace Platform {
class HotKeys;
}

// Three key combinations that work from any application: Ctrl+Alt+N (next
// scene), Ctrl+Alt+R (random scene), Ctrl+Alt+B (bare desktop), switched by
// the setting "globalShortcuts" (on when absent). The service only
// recognises the presses and hands the action to `onAction`; what an action
// does is the application's choice. Main thread only.
class HotKeyService : public QObject
{
    Q_OBJECT
public:
    // The raw value is also the hot key's identifier.
    enum class Action : quint32 { Next = 1, Random = 2, BareDesktop = 3 };
    static std::optional<Action> fromRaw(quint32 raw);
    static quint32 toRaw(Action action) { return quint32(action); }
    // "next", "random", "bareDesktop"
    static QString name(Action action);

    struct Shortcut
    {
        Action action;
        QKeyCombination combination;
    };
    // In registration order.
    static const std::array<Shortcut, 3> &shortcuts();

    static inline const QString kSettingKey = QStringLiteral("globalShortcuts");

    // Stores true under "globalShortcuts" when it holds nothing, then registers
    // the keys as the setting says, and again after every settings change.
    HotKeyService(Platform::HotKeys &keys, Defaults &defaults, QObject *parent = nullptr);
    ~HotKeyService() override;

    void setOnAction(std::function<void(Action)> handler) { m_onAction = std::move(handler); }

    // Registers when the setting is on and nothing is registered, unregisters
    // when it is off and something is; otherwise does nothing.
    void sync();

    // The actions whose keys are registered, in table order.
    QList<Action> registered() const { return m_registered; }

    // A press of the hot key numbered `number`; other numbers than 1 to 3 are ignored.
    void fire(quint32 number);

private:
    void registerKeys();
    void unregisterKeys();

    Platform::HotKeys &m_keys;
    Defaults &m_defaults;
    std::function<void(Action)> m_onAction;
    QList<Action> m_registered;
    QMetaObject::Connection m_pressed;
};
