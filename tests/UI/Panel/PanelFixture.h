/*
 * Builds a PanelModel for the tests out of real services and test doubles, and hands it out
 * through model(). SetUp loads a small sound catalogue and two pieces; the model and its rotation
 * are built at the first model() call, so a test can arrange state beforehand. Both can be thrown
 * away with drop() and built again, for instance over a restarted engine. Three counters record
 * what reaches the outside: gallery openings, activations and terminations.
 */
#pragma once

#include "MixerFixtures.h"
#include "../../Services/Wallpaper/WallpaperServiceFixture.h"

#include "App/Navigator.h"
#include "Platform/Testing/TestTaskbarPresence.h"
#include "Services/Sky/RotationService.h"
#include "Services/System/UpdaterService.h"
#include "UI/Panel/PanelModel.h"
#include "UI/Shell/SceneHost.h"
#include "UI/Shell/WindowCoordinator.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The panel's rules over the wallpaper engine on the platform doubles, a
// scene catalogue, the rotation and the updater, and a real mixer over a
// small sound catalogue rendering offline.
class PanelFixture : public WallpaperServiceFixture
{
protected:
    PanelFixture() { displays.setDisplays({kMainDisplay}); }
    void SetUp() override
    {
        QJsonObject sceneOnly = MixerFixtures::sound(QStringLiteral("ressac"));
        sceneOnly.insert(QStringLiteral("scene"), true);
        // "ressac" carries the scene flag, so the sound menu lists it only while the mix holds it;
        // "pluie" and "vent" are listed at all times.
        h.load({MixerFixtures::sound(QStringLiteral("pluie")), sceneOnly, MixerFixtures::sound(QStringLiteral("vent"))},
               {MixerFixtures::track(QStringLiteral("j1"), QStringLiteral("jazz"))});
        loadCatalog({CatalogFixtures::entry(QStringLiteral("lac")), CatalogFixtures::entry(QStringLiteral("dune"))});
        coordinator.registerOpener([this] { ++galleryOpened; });
    }
    // The engine is looked up when the model is built, so a test that restarts it calls drop()
    // first, then model() again. References taken before drop() dangle.
    PanelModel &model()
    {
        if (!m_model) {
            // The rotation has to exist first: the model's services take it by dereferencing this
            // pointer.
            rotation = std::make_unique<RotationService>(catalog, engine(), defaults, clock, displays, sleep,
                                                         &notifications, nullptr);
            m_model = std::make_unique<PanelModel>(
                PanelModel::Services{catalog, engine(), *rotation, updater, *h.mixer, h.library}, host, coordinator,
                clock, PanelModel::Hooks{[this] { ++activations; }, [this] { ++terminations; }});
        }
        return *m_model;
    }
    void drop()
    {
        // The model goes first because it was built on *rotation.
        m_model.reset();
        rotation.reset();
    }
    void ambiance(const QString &name, std::optional<MusicStyle> style, QList<SoundLevel> sounds)
    {
        h.mixer->setSceneAmbiance(Ambiance::make(name, style, std::move(sounds), MixerFixtures::start()));
    }
    // The id must be in the loaded catalogue ("lac" or "dune" by default). The returned copy
    // carries the still picture and the title that was posed.
    Piece pose(const QString &id)
    {
        auto piece = catalog.piece(id).value();
        piece.still = picture(QStringLiteral("scenes/") + id + QStringLiteral("/still.jpg"));
        EXPECT_TRUE(await(applyOn(piece, {kMainDisplay})));
        return piece;
    }
    // Flattens menu rows so that order, dividers and check marks compare in one list: a row named
    // "Matin" that is on gives "Matin✓", a divider gives "—".
    QStringList names(const QVariantList &items, const QString &field = QStringLiteral("name"))
    {
        QStringList out;
        for (const auto &item : items) {
            const auto map = item.toMap();
            out.append(map.value(QStringLiteral("kind")) == QLatin1String("divider")
                           ? QStringLiteral("—")
                           : map.value(field).toString() + (map.value(QStringLiteral("on")).toBool() ? "✓" : ""));
        }
        return out;
    }

    // Declaration order matters: the host takes the taskbar, the coordinator the navigator and the
    // updater the network, so each follows what it is given.
    MixerFixtures::Harness h;
    Platform::Testing::TestTaskbarPresence taskbar;
    SceneHost host{defaults, taskbar};
    Navigator navigator;
    WindowCoordinator coordinator{navigator};
    QNetworkAccessManager network;
    UpdaterService updater{defaults, clock, network, notifications};
    std::unique_ptr<RotationService> rotation;
    int galleryOpened = 0;
    int activations = 0;
    int terminations = 0;

private:
    // Declared last, so it is destroyed before the rotation, host and coordinator it was given.
    std::unique_ptr<PanelModel> m_model;
};

} // namespace
