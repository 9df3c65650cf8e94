/*
 * Keeps the global key grabs in step with a stored switch and turns presses into actions. Each
 * settings change runs sync(), which compares the switch with m_registered and grabs or releases
 * the keys. A press comes back as the number given at the grab, and fire() maps it to an action
 * for the handler.
 */
#include "Services/System/HotKeyService.h"

#include "Foundation/Defaults.h"
#include "Foundation/Log.h"

#include "Platform/HotKeys.h"

std::optional<HotKeyService::Action> HotKeyService::fromRaw(quint32 raw)
{
    // The cast checks nothing, so the range must match the enum: 3 gives BareDesktop, 0 and 4 give
    // none.
    if (raw >= 1 && raw <= 3)
        return Action(raw);
    return std::nullopt;
}

QString HotKeyService::name(Action action)
{
    switch (action) {
    case Action::Next:
        return QStringLiteral("next");
    case Action::Random:
        return QStringLiteral("random");
    case Action::BareDesktop:
        return QStringLiteral("bareDesktop");
    }
    Q_UNREACHABLE();
}

const std::array<HotKeyService::Shortcut, 3> &HotKeyService::shortcuts()
{
    static constexpr auto kModifiers = Qt::ControlModifier | Qt::AltModifier;
    static const std::array<Shortcut, 3> table = {{
        {Action::Next, QKeyCombination(kModifiers, Qt::Key_N)},
        {Action::Random, QKeyCombination(kModifiers, Qt::Key_R)},
        {Action::BareDesktop, QKeyCombination(kModifiers, Qt::Key_B)},
    }};
    return table;
}

HotKeyService::HotKeyService(Platform::HotKeys &keys, Defaults &defaults, QObject *parent)
    : QObject(parent)
    , m_keys(keys)
    , m_defaults(defaults)
{
    // sync() reads a missing value as off, so the default of on has to be stored before it runs.
    if (!m_defaults.contains(kSettingKey))
        m_defaults.set(kSettingKey, true);
    connect(&m_defaults, &Defaults::changed, this, &HotKeyService::sync);
    sync();
}

HotKeyService::~HotKeyService()
{
    // Uses m_keys, which therefore has to outlive this service.
    unregisterKeys();
}

void HotKeyService::sync()
{
    const bool wanted = m_defaults.boolean(kSettingKey).value_or(false);
    if (wanted && m_registered.isEmpty())
        registerKeys();
    else if (!wanted && !m_registered.isEmpty())
        unregisterKeys();
}

void HotKeyService::registerKeys()
{
    // When every grab was refused, m_registered stays empty and a later sync() comes here again.
    // Without this test a second connection would make one press fire twice.
    if (!m_pressed)
        m_pressed = connect(&m_keys, &Platform::HotKeys::pressed, this, &HotKeyService::fire);
    // A refused grab is left out of m_registered, so only keys really held are released later.
    for (const auto &shortcut : shortcuts())
        if (m_keys.grab(toRaw(shortcut.action), shortcut.combination))
            m_registered.append(shortcut.action);
    qCInfo(lcHotkeys, "raccourcis globaux enregistrés : %lld", qlonglong(m_registered.size()));
}

void HotKeyService::unregisterKeys()
{
    for (const auto action : std::as_const(m_registered))
        m_keys.release(toRaw(action));
    m_registered.clear();
    disconnect(m_pressed);
    m_pressed = {};
}

void HotKeyService::fire(quint32 number)
{
    const auto action = fromRaw(number);
    if (!action)
        return;
    qCInfo(lcHotkeys, "raccourci reçu : %s", qUtf8Printable(name(*action)));
    if (m_onAction)
        m_onAction(*action);
}
