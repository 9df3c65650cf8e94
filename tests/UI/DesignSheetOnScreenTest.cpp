/*
 * Draws one large QML sheet of the design system's components in the light and then the dark
 * scheme, and checks a few pixels whose colour can be worked out. The sheet is loaded once and
 * kept; each pass of the loop changes the scheme, waits for the colours to settle, grabs the
 * window and samples the glass panel, a chosen pill and the background. The two grabs are then
 * joined side by side and saved as a PNG for a person to look at, as the rest of the sheet is not
 * compared automatically.
 */
#include "DesignFixture.h"

#include "Await.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {

// Every component of the design system in one place, on the window's
// background; the test draws it once light and once dark.
const char *kSheet = R"(
Rectangle {
    id: sheet
    width: 960; height: 1040
    color: Theme.colors.bg
    property url picture
    Environment.interfaceClaire: Theme.light

    Column {
        x: 24; y: 24; width: 440; spacing: 16
        PageHeaderRow {
            width: parent.width; kicker: "Galerie"; title: "Parcourir"; note: "Toutes les scènes du catalogue"
            PillStyle { kind: PillStyle.Glass; size: PillStyle.Small; contentItem: PillLabel { title: "Trier"; size: PillStyle.Small } }
        }
        SectionTitle { width: parent.width; title: "Saisons"; note: "une note qui est bien trop longue pour tenir sur la ligne" }
        Row {
            spacing: 8
            PillStyle { objectName: "chosenPill"; kind: PillStyle.Chosen; contentItem: PillLabel { title: "Choisi" } }
            PillStyle { kind: PillStyle.Action; contentItem: PillLabel { title: "Importer"; icon: "ic-importer" } }
            PillStyle { kind: PillStyle.Quiet; contentItem: PillLabel { title: "Calme" } }
            PillStyle { kind: PillStyle.Glass; contentItem: PillLabel { title: "Verre" } }
            PillStyle { kind: PillStyle.Quiet; iconOnly: true; contentItem: PillLabel { icon: "ic-coeur" } }
        }
        Row {
            spacing: 8
            PillStyle { kind: PillStyle.Action; enabled: false; contentItem: PillLabel { title: "Indisponible" } }
            PillStyle { kind: PillStyle.Quiet; enabled: false; contentItem: PillLabel { title: "Éteint" } }
            PillStyle { kind: PillStyle.Action; progress: 0.5; width: 140; contentItem: PillLabel { title: "Téléchargement" } }
            PillStyle { kind: PillStyle.Chosen; size: PillStyle.Small; contentItem: PillLabel { title: "Petit"; size: PillStyle.Small } }
        }
        Row {
            spacing: 8
            CapsuleLabel { title: "Plain" }
            CapsuleLabel { title: "Principal"; symbol: "play.fill"; primary: true }
            CapsuleLabel { title: "Choisi"; selected: true }
            Badge { title: "Vivante"; icon: "ic-vivante"; kind: Badge.Live }
            AutoMark {}
        }
        Row {
            spacing: 12
            VisibleSwitch { checked: true }
            VisibleSwitch { checked: false }
            VisibleSwitch { checked: true; enabled: false }
            Kicker { text: "kicker seul" }
            Icon { name: "nom-inconnu"; side: 16 }
        }
        Groupe {
            width: parent.width; height: 120
            Column {
                anchors.fill: parent; anchors.margins: 4
                GlassRow { width: parent.width; title: "Rotation automatique"; note: "Change de scène chaque jour"; VisibleSwitch { checked: true } }
                GlassRow { width: parent.width; title: "Son de la scène"; PillStyle { kind: PillStyle.Quiet; size: PillStyle.Small; contentItem: PillLabel { title: "Régler"; size: PillStyle.Small } } }
            }
        }
        Row {
            spacing: 12
            Repeater {
                model: 4
                Cascade {
                    id: item
                    required property int index
                    Rectangle { implicitWidth: 96; implicitHeight: 40; radius: 8; color: Theme.colors.bg2
                        Text { anchors.centerIn: parent; text: "rang " + item.index; color: Theme.colors.ink; font: Theme.fonts.meta } }
                }
            }
        }
        EmptyState { width: parent.width; icon: "ic-alerte"; title: "Rien ici"; text: "Aucune scène ne répond à cette recherche. Essaie un autre mot." }
    }

    Column {
        x: 496; y: 24; width: 440; spacing: 16
        Rectangle {
            objectName: "glassBackdrop"
            width: parent.width; height: 150; color: "#808080"
            LiquidPanel {
                objectName: "glassPanel"
                x: 20; y: 20; width: 400; height: 110; radius: 19
                Text { x: 16; y: 12; text: "Panneau de verre"; color: Theme.colors.ink; font: Theme.fonts.rowTitle }
            }
        }
        Item {
            width: parent.width; height: 250
            SceneImage { id: scene; anchors.fill: parent; source: sheet.picture }
            Veil { anchors.fill: parent }
            Column {
                x: 16; y: 150; spacing: 8
                Row {
                    spacing: 8
                    Badge { title: "Posée"; kind: Badge.Glass }
                    CapsuleLabel { title: "Sur l'image"; onImage: true }
                    PillStyle { kind: PillStyle.Glass; contentItem: PillLabel { title: "Poser" } }
                }
                KickerText { text: "sur l'image"; color: Theme.colors.overImageMuted }
            }
        }
        Row {
            spacing: 16
            Item {
                width: 200; height: 125
                SceneImage { anchors.fill: parent; source: sheet.picture; imageScale: 1.6 }
                SelectionRing { on: true; radius: 12 }
            }
            SceneImage { width: 200; height: 125; source: "file:///nonexistent/missing.jpg"; shimmer: false }
        }
        CatalogUnavailableView { width: parent.width; error: "Le serveur n'a pas répondu." }
    }
}
)";

// Lays a translucent colour over an opaque one, each channel being top × alpha + bottom × (1 -
// alpha), and returns an opaque result that can serve as the next bottom. For example, red 250 at
// 0.68 over 128 gives 170 + 41 = 211.
QColor over(QColor top, QColor bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)), float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

} // namespace

class DesignSheetOnScreenTest : public DesignFixture
{
};

TEST_F(DesignSheetOnScreenTest, EveryComponentInBothSchemes)
{
    // The picture has to be on disk before its address is given to the sheet, or the scenes would
    // fail to load it.
    const auto picture = DesignFixture::writeSkyPicture(TestEnvironment::path(QStringLiteral("sky.jpg")));
    // Starting in light means the first pass of the loop finds its scheme already in place and
    // only the second one makes a real change.
    setAppearance(QStringLiteral("light"));
    auto *sheet = load(QString::fromUtf8(kSheet), {960, 1040});
    ASSERT_TRUE(sheet);
    // Two of the scene images are bound to this property and load once it is set. A third points
    // to a file that does not exist, so the sheet also shows a picture that cannot be loaded.
    sheet->setProperty("picture", QUrl::fromLocalFile(picture));
    spin(std::chrono::milliseconds(900)); // pictures decoded, cascade finished

    QImage shots[2];
    for (int i = 0; i < 2; ++i) {
        const bool light = i == 0;
        // This waits for the theme's own colours. Components may still be animating towards them,
        // which is why a second wait follows.
        setAppearance(light ? QStringLiteral("light") : QStringLiteral("dark"));
        spin(std::chrono::milliseconds(400)); // colour changes animate on the hover curve
        shots[i] = grab();
        // A failed grab gives a null image, which has no pixels to sample.
        ASSERT_FALSE(shots[i].isNull());

        // the glass panel's tint and grain over the known grey
        auto *backdrop = child(sheet, QStringLiteral("glassBackdrop"));
        // The panel starts at 20, 20 in the backdrop and measures 400 by 110. The point is 300
        // across and 55 down inside it, halfway down and well away from the edges and from the
        // title in the top left corner.
        const QPoint inPanel = backdrop->mapToScene(QPointF(20 + 300, 20 + 55)).toPoint();
        // These repeat the panel's expected tint by value, so a change to the glass colours or
        // their opacity has to be made here too.
        const auto tint = light ? Theme::alpha(Theme::colorFromHex(0xFAF8F5), 0.68) : Theme::alpha(Theme::colorFromHex(0x12141A), 0.64);
        // The grain is treated as one even layer of its middle value: white in light, mid grey in
        // dark.
        const auto grainMiddle = light ? QColor::fromRgbF(1, 1, 1, 0.14f) : QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.085f);
        // Layers are applied from the bottom up: grey, tint, grain. In light, red goes from 128 to
        // 211 with the tint and to about 217 with the grain; in dark, from 128 to 58 and then
        // about 64.
        const auto expected = over(grainMiddle, over(tint, QColor(0x80, 0x80, 0x80)));
        // Scene coordinates are used directly as image coordinates, which holds at a device pixel
        // ratio of 1.
        const auto seen = shots[i].pixelColor(inPanel);
        // A single pixel of grain can differ from the middle value, so the tolerance is 12 here,
        // against 3 and 1 for the flat fills below.
        EXPECT_TRUE(near(seen, expected, 12)) << (light ? "light " : "dark ") << seen.name().toStdString() << " expected "
                                               << expected.name().toStdString();

        // a chosen pill is filled with the accent of the scheme
        auto *pill = child(sheet, QStringLiteral("chosenPill"));
        // At half height the rounded end reaches its full width, so 4 pixels in from the left is
        // already inside the fill and still ahead of the label.
        const QPoint inPill = pill->mapToScene(QPointF(4, pill->height() / 2)).toPoint();
        EXPECT_TRUE(near(shots[i].pixelColor(inPill), theme->colors()->accent(), 3))
            << shots[i].pixelColor(inPill).name().toStdString() << " vs " << theme->colors()->accent().name().toStdString();

        // the window's background follows the scheme
        EXPECT_TRUE(near(shots[i].pixelColor(950, 1030), theme->colors()->bg(), 1));
    }

    // Twice the width of one shot, with light on the left and dark on the right.
    QImage page(shots[0].width() * 2, shots[0].height(), QImage::Format_RGB32);
    QPainter painter(&page);
    painter.drawImage(0, 0, shots[0]);
    painter.drawImage(shots[0].width(), 0, shots[1]);
    // Painting is finished before the image is saved, so the file holds both halves.
    painter.end();
    const auto folder = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output");
    // Creates missing parent folders too and also succeeds when the folder is already there, so
    // repeated runs simply replace the picture.
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto file = folder + QStringLiteral("/design-sheet.png");
    ASSERT_TRUE(page.save(file)) << file.toStdString();
    // Prints the path so that the sheet can be found and opened after the run.
    std::cout << "design sheet: " << file.toStdString() << std::endl;
}
