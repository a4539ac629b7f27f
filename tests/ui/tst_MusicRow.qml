import QtQuick
import QtTest
import Tunevale.Ui

Item {
    id: root
    width: 390
    height: 200

    Component {
        id: rowComponent
        MusicRow {
            width: 358
            artwork: RowArtwork.song("")
            title: "Morning Light.mp3"
            subtitle: "4.2 MB"
            detail: "03:41"
            isPlayingIndicatorVisible: false
        }
    }

    TestCase {
        name: "MusicRow"
        when: windowShown

        function makeRow(properties) {
            const row = createTemporaryObject(rowComponent, root, properties)
            waitForRendering(row)
            return row
        }

        function test_showsTitleSubtitleAndDetail() {
            const row = makeRow({})
            compare(findChild(row, "title").text, "Morning Light.mp3")
            compare(findChild(row, "subtitle").text, "4.2 MB")
            verify(findChild(row, "detail").visible)
            compare(findChild(row, "detail").text, "03:41")
            verify(!findChild(row, "playingIndicator").visible)
            compare(findChild(row, "title").font.family, "Montserrat")
            compare(findChild(row, "title").font.weight, Font.DemiBold)
            compare(findChild(row, "title").font.pixelSize, 14)
            compare(findChild(row, "subtitle").font.pixelSize, 12)
        }

        function test_playingIndicatorReplacesTheDetail() {
            const row = makeRow({ isPlayingIndicatorVisible: true })
            verify(findChild(row, "playingIndicator").visible)
            verify(!findChild(row, "detail").visible)
            verify(findChild(row, "title").visible)
            verify(findChild(row, "subtitle").visible)
            compare(findChild(row, "playingIndicator").color, Theme.accent)
        }

        function test_longTitleAndSubtitleAreCutDetailIsNot() {
            const row = makeRow({
                title: "A Very Long Song Title That Does Not Fit On One Line (Extended Live Version).flac",
                subtitle: "Recorded at the Old Harbour Warehouse on a rainy Sunday evening in the autumn",
                detail: "1:02:45 · live"
            })
            const title = findChild(row, "title")
            const subtitle = findChild(row, "subtitle")
            const detail = findChild(row, "detail")
            verify(title.truncated)
            compare(title.lineCount, 1)
            verify(subtitle.truncated)
            verify(!detail.truncated)
            verify(detail.width >= detail.implicitWidth)
            // The texts end before the detail starts.
            verify(title.mapToItem(row, title.width, 0).x <= detail.x)
        }

        function test_artworkIsFramedAtFiftyPoints() {
            const row = makeRow({})
            const frame = findChild(row, "artworkFrame")
            compare(frame.width, 50)
            compare(frame.height, 50)
            compare(frame.mapToItem(row, 0, 0).x, 0)
            compare(findChild(row, "title").mapToItem(row, 0, 0).x, 62)
        }

        // Which colour the artwork shows at a point of its 50-point frame (the centre unless said).
        function artworkCentre(row, x, y) {
            const frame = findChild(row, "artworkFrame")
            const at = frame.mapToItem(row, x === undefined ? 25 : x, y === undefined ? 25 : y)
            return grabImage(row).pixel(at.x, at.y)
        }

        function test_songWithoutArtworkShowsThePlaceholder() {
            const row = makeRow({ artwork: RowArtwork.song("/nowhere/missing.mp3") })
            const artwork = findChild(row, "artwork")
            verify(artwork)
            // Above the note, where the placeholder drawing is its dark background.
            const shown = artworkCentre(row, 25, 6)
            verify(shown.r < 0.2 && shown.g < 0.2, "not the placeholder: " + shown)
            const drawn = artworkCentre(makeRow({ artwork: RowArtwork.asset("songImage-1") }), 25, 6)
            verify(Math.abs(drawn.r - shown.r) + Math.abs(drawn.g - shown.g) + Math.abs(drawn.b - shown.b) < 0.1,
                   shown + " is not the placeholder drawing " + drawn)
        }

        function test_assetKeepsItsColoursUnlessTinted() {
            const tint = Qt.color("#0000ff")
            const plain = artworkCentre(makeRow({ artwork: RowArtwork.asset("Folder") }))
            const tinted = artworkCentre(makeRow({ artwork: RowArtwork.asset("Folder", tint) }))
            verify(Qt.colorEqual(tinted, tint), "tinted: " + tinted)
            verify(!Qt.colorEqual(plain, tint), "plain: " + plain)
            verify(plain.r > plain.b, "the folder keeps its warm colours: " + plain)
        }
    }
}
