/*
 * Renders one QML sheet of audio controls against a running mixer and grabs it in the light and
 * then the dark appearance. The sheet loads with its mixer and piece unset, and the test assigns
 * both before it waits for the blurred artwork. Music plays for a set time beforehand, so the
 * progress label has a known value. A few pixels and that label are asserted; the two grabs are
 * also joined into one picture and saved for viewing.
 */
#include "AudioScreensFixture.h"

#include "Await.h"

using namespace std::chrono_literals;

namespace {

// Every shared audio control in its states, on the window's background and
// over a picture.
const char *kSheet = R"(
Rectangle {
    id: sheet
    width: 560; height: 420
    color: Theme.colors.bg
    property QtObject mixer
    property var piece
    Environment.interfaceClaire: Theme.light

    Column {
        x: 20; y: 20; spacing: 18
        Row {
            spacing: 24
            TransportControls { objectName: "row"; mixer: sheet.mixer; playSize: 44 }
            TransportControls { mixer: sheet.mixer; playSize: 34 }
            PlayButton { size: 34; playing: false; enabled: false }
            PlayButton { size: 34; neutral: true }
            PlayButton { size: 34; starting: true }
        }
        MusicProgress { objectName: "progress"; mixer: sheet.mixer; width: 300 }
        MusicProgress { mixer: sheet.mixer; width: 300; seekable: false; showTimes: false }
        Row {
            spacing: 16
            AudioWaveform { isPlaying: true; indicatorHeight: 16 }
            AudioWaveform { isPlaying: false; indicatorHeight: 16 }
            AudioWaveform { isPlaying: true; indicatorHeight: 12; color: Theme.colors.ink }
            PieceArtwork { objectName: "sharp"; width: 96; height: 60; piece: sheet.piece }
            PieceArtwork { objectName: "blurred"; width: 96; height: 60; piece: sheet.piece; blur: 10 }
            PieceArtwork { width: 60; height: 60 }
        }
        // over a picture: white inks
        Item {
            width: 520; height: 110
            PieceArtwork { anchors.fill: parent; piece: sheet.piece; blur: 6 }
            Column {
                x: 16; y: 14; spacing: 10
                TransportControls { mixer: sheet.mixer; playSize: 40; onImage: true }
                MusicProgress { mixer: sheet.mixer; width: 300; onImage: true }
            }
        }
    }
}
)";

} // namespace

class AudioControlsOnScreenTest : public AudioScreensFixture
{
};

TEST_F(AudioControlsOnScreenTest, TheControlsSheetInBothSchemes)
{
    loadSounds();
    const auto backdrop = writeBackdrop(TestEnvironment::path(QStringLiteral("soir.png")));
    h.mixer->play();
    ASSERT_TRUE(waitUntil([&] { return h.mixer->nowPlaying().has_value(); }));
    // Plays 24 seconds in steps of 100 ms, the position that the 0:24 label is compared with at
    // the end.
    h.run(24s, 100ms);
    setAppearance(QStringLiteral("light"));
    auto *sheet = load(QString::fromUtf8(kSheet), {560, 420});
    ASSERT_TRUE(sheet);
    // The controls bind to sheet.mixer and sheet.piece, so one assignment on the root reaches
    // those that use them.
    setObject(sheet, "mixer", h.mixer.get());
    sheet->setProperty("piece", QVariant::fromValue(postedScene(backdrop)));
    auto *blurred = child(sheet, QStringLiteral("blurred"));
    // The blurred picture becomes ready some time after the piece is set; a grab taken before that
    // could miss it.
    ASSERT_TRUE(waitUntil([&] { return blurred->property("ready").toBool(); }));
    // the row's own progress hovered, to show the knob
    auto *progress = child(sheet, QStringLiteral("progress"));
    progress->setProperty("focus", true);
    QTest::mouseMove(window.get(), progress->mapToScene(QPointF(150, 8)).toPoint());
    clock.advance(520ms);
    spin(400ms);

    QImage shots[2];
    for (int i = 0; i < 2; ++i) {
        setAppearance(i == 0 ? QStringLiteral("light") : QStringLiteral("dark"));
        spin(400ms);
        shots[i] = grab();
        // Stops here on an empty grab, since the pixel reads below need a real image.
        ASSERT_FALSE(shots[i].isNull());
        // the play disc is the accent; the played part of the bar too
        auto *row = child(sheet, QStringLiteral("row"));
        auto *play = child(row, QStringLiteral("disc"));
        // Six pixels in from the left edge stays clear of the glyph: at size 44 the glyph is 23
        // wide, so it starts about 10 pixels in.
        const QPoint inDisc = play->mapToScene(QPointF(6, play->height() / 2)).toPoint();
        EXPECT_TRUE(near(shots[i].pixelColor(inDisc), theme->colors()->accent(), 4))
            << shots[i].pixelColor(inDisc).name().toStdString();
        // The column starts at x 20, so x 5 lies in the bare margin and shows the window
        // background.
        EXPECT_TRUE(near(shots[i].pixelColor(5, 410), theme->colors()->bg(), 1));
    }
    EXPECT_EQ(progress->property("model").value<QObject *>()->property("positionLabel").toString(), QStringLiteral("0:24"));
    save(pair(shots[0], shots[1]), QStringLiteral("audio-controls.png"));
}
