#include "Foundation/Defaults.h"
#include "Services/System/HotKeyService.h"
#include "Platform/Linux/X11HotKeys.h"

#include "Await.h"
#include "XClient.h"
#include "LogCapture.h"
#include "TestEnvironment.h"

#include <QGuiApplication>
#include <QSignalSpy>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <cstdlib>

using Action = HotKeyService::Action;
using Platform::X11HotKeys;

namespace {

const auto kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;
// none, Caps Lock, Num Lock (Mod2 in the test server's keyboard map), both
const uint16_t kLockStates[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// Another program on the same display: it grabs keys for itself and types
// through the XTEST extension, as a user at the keyboard would.
class OtherClient : public XClient
{
public:
    OtherClient()
    {
        // key events go to whatever holds the pointer's screen
        xcb_set_input_focus(connection(), XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
        sync();
    }
    ~OtherClient()
    {
        if (capsLockOn())
            tap(XK_Caps_Lock);
        xcb_ungrab_key(connection(), XCB_GRAB_ANY, root(), XCB_MOD_MASK_ANY);
        sync();
    }

    xcb_keycode_t code(xcb_keysym_t keysym) const { return keyCodeOf(keysym); }

    // Grabs Ctrl+Alt+<key> with the lock state `locks`; false when someone holds it.
    bool grab(xcb_keysym_t keysym, uint16_t locks = 0)
    {
        auto *error = xcb_request_check(connection(), xcb_grab_key_checked(connection(), true, root(), uint16_t(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | locks),
                                                                  code(keysym), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return !error;
    }
    void ungrab(xcb_keysym_t keysym)
    {
        xcb_ungrab_key(connection(), code(keysym), root(), XCB_MOD_MASK_ANY);
        sync();
    }
    // Whether no one but this client holds Ctrl+Alt+<key> in any lock state; gives it back.
    bool isFree(xcb_keysym_t keysym)
    {
        bool free = true;
        for (const uint16_t locks : kLockStates)
            free = grab(keysym, locks) && free;
        ungrab(keysym);
        return free;
    }
    bool isHeldInEveryLockState(xcb_keysym_t keysym)
    {
        bool held = true;
        for (const uint16_t locks : kLockStates)
            held = !grab(keysym, locks) && held;
        ungrab(keysym);
        return held;
    }

    void key(xcb_keysym_t keysym, bool down) { fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code(keysym)); }
    void tap(xcb_keysym_t keysym)
    {
        key(keysym, true);
        key(keysym, false);
        sync();
    }
    // Ctrl+Alt+<key>, pressed and released.
    void press(xcb_keysym_t keysym)
    {
        key(XK_Control_L, true);
        key(XK_Alt_L, true);
        key(keysym, true);
        key(keysym, false);
        key(XK_Alt_L, false);
        key(XK_Control_L, false);
        sync();
    }

    bool capsLockOn()
    {
        auto *reply = xcb_query_pointer_reply(connection(), xcb_query_pointer(connection(), root()), nullptr);
        const bool on = reply && (reply->mask & XCB_MOD_MASK_LOCK);
        std::free(reply);
        return on;
    }

    bool hasXTest()
    {
        auto *reply = xcb_test_get_version_reply(connection(), xcb_test_get_version(connection(), 2, 2), nullptr);
        std::free(reply);
        return reply != nullptr;
    }
};

// Waits until the X server has handled what this application sent it: the
// server reads its clients in turn, so another client's request may overtake
// ours otherwise.
void syncApplication()
{
    auto *c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// The X11 hot keys, counting the grabs asked of them.
class CountingHotKeys : public X11HotKeys
{
public:
    bool grab(quint32 id, QKeyCombination combination) override
    {
        ++grabs;
        return X11HotKeys::grab(id, combination);
    }
    int grabs = 0;
};

} // namespace

TEST(X11HotKeys, GrabsOnTheRootWindowInEveryLockStateAndFiresWithCapsLockOn)
{
    OtherClient other;
    ASSERT_TRUE(other.hasXTest());
    ASSERT_TRUE(other.isFree(XK_n));
    X11HotKeys keys;
    QSignalSpy pressed(&keys, &X11HotKeys::pressed);
    ASSERT_TRUE(keys.grab(7, QKeyCombination(kCtrlAlt, Qt::Key_N)));
    EXPECT_TRUE(other.isHeldInEveryLockState(XK_n));
    EXPECT_FALSE(keys.grab(7, QKeyCombination(kCtrlAlt, Qt::Key_B))); // one combination per identifier

    other.press(XK_n);
    ASSERT_TRUE(waitUntil([&] { return pressed.size() == 1; }));
    EXPECT_EQ(pressed.takeFirst().at(0).toUInt(), 7u);

    other.tap(XK_Caps_Lock);
    ASSERT_TRUE(other.capsLockOn());
    other.press(XK_n);
    ASSERT_TRUE(waitUntil([&] { return pressed.size() == 1; }));
    EXPECT_EQ(pressed.takeFirst().at(0).toUInt(), 7u);
    other.tap(XK_Caps_Lock);

    // other combinations are not taken: Ctrl+N and Ctrl+Alt+M pass by
    other.key(XK_Control_L, true);
    other.tap(XK_n);
    other.key(XK_Control_L, false);
    other.press(XK_m);
    spin(std::chrono::milliseconds(200));
    EXPECT_TRUE(pressed.isEmpty());

    keys.release(7);
    syncApplication();
    EXPECT_TRUE(other.isFree(XK_n));
    other.press(XK_n);
    spin(std::chrono::milliseconds(200));
    EXPECT_TRUE(pressed.isEmpty());
}

TEST(X11HotKeys, ACombinationAnotherClientHoldsIsRefusedAndNothingOfItIsKept)
{
    OtherClient other;
    ASSERT_TRUE(other.grab(XK_r, XCB_MOD_MASK_LOCK)); // only its Caps Lock form
    X11HotKeys keys;
    EXPECT_FALSE(keys.grab(2, QKeyCombination(kCtrlAlt, Qt::Key_R)));
    syncApplication();
    other.ungrab(XK_r);
    EXPECT_TRUE(other.isFree(XK_r)); // the forms we did get were given back
    EXPECT_TRUE(keys.grab(2, QKeyCombination(kCtrlAlt, Qt::Key_R)));
    EXPECT_FALSE(keys.grab(9, QKeyCombination(kCtrlAlt, Qt::Key_F1))); // not a key that types a character
}

TEST(X11HotKeys, TheServiceRegistersWhatIsFreeAndFollowsItsSwitch)
{
    OtherClient other;
    ASSERT_TRUE(other.grab(XK_r));
    LogCapture log("hotkeys");
    auto &defaults = Defaults::standard();
    CountingHotKeys keys;
    HotKeyService service(keys, defaults);
    QList<Action> actions;
    service.setOnAction([&](Action action) { actions.append(action); });
    EXPECT_EQ(service.registered(), (QList<Action>{Action::Next, Action::BareDesktop}));
    EXPECT_EQ(log.count(QStringLiteral("raccourcis globaux enregistrés : 2")), 1);
    EXPECT_TRUE(other.isHeldInEveryLockState(XK_n));
    EXPECT_TRUE(other.isHeldInEveryLockState(XK_b));

    other.tap(XK_Caps_Lock);
    other.press(XK_b);
    other.tap(XK_Caps_Lock);
    other.press(XK_n);
    ASSERT_TRUE(waitUntil([&] { return actions.size() == 2; }));
    EXPECT_EQ(actions, (QList<Action>{Action::BareDesktop, Action::Next}));
    EXPECT_EQ(log.count(QStringLiteral("raccourci reçu : bareDesktop")), 1);

    const int grabs = keys.grabs;
    defaults.set(QStringLiteral("autoplay"), false);
    EXPECT_EQ(keys.grabs, grabs);

    other.ungrab(XK_r);
    defaults.set(HotKeyService::kSettingKey, false);
    EXPECT_TRUE(service.registered().isEmpty());
    syncApplication();
    for (const auto keysym : {XK_n, XK_r, XK_b})
        EXPECT_TRUE(other.isFree(keysym)) << keysym;
    other.press(XK_n);
    spin(std::chrono::milliseconds(200));
    EXPECT_EQ(actions.size(), 2);

    defaults.set(HotKeyService::kSettingKey, true);
    EXPECT_EQ(service.registered().size(), 3);
    EXPECT_EQ(log.count(QStringLiteral("raccourcis globaux enregistrés : 3")), 1);
}
