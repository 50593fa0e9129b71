// The editor window's pane geometry in twips: resize layout, drag step, drop layout.
#include "documents/PaneGeometry.h"

#include <QTest>

using namespace panes;

Q_DECLARE_METATYPE(panes::Rect)

class tst_PaneGeometry : public QObject {
    Q_OBJECT
private slots:
    void dropIsClamped_data();
    void dropIsClamped();
    void dropLayout();
    void resizeLayoutPlacements();
    void narrowWindowCannotBePlaced();
    void dragSteps_data();
    void dragSteps();
    void buttonsAreCentredInTheirColumn();
};

// The rows fix both ends of the clamp in a window 6000 high. The lower edge lies between 89, which
// becomes 30, and 90, which is kept. At the other end 5940 (H - 60) is kept and 5960 comes back as
// 5940, which leaves room for the bar and a view of 30 each.
void tst_PaneGeometry::dropIsClamped_data()
{
    QTest::addColumn<int>("drop");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("top");
    QTest::newRow("50 from the top snaps to one bar height") << 50 << 6000 << 30;
    QTest::newRow("89 still snaps") << 89 << 6000 << 30;
    QTest::newRow("90 is kept") << 90 << 6000 << 90;
    QTest::newRow("negative snaps") << -200 << 6000 << 30;
    QTest::newRow("middle kept exactly") << 2345 << 6000 << 2345;
    QTest::newRow("H - 60 is kept") << 5940 << 6000 << 5940;
    QTest::newRow("H - 40 pulled back to H - 60") << 5960 << 6000 << 5940;
    QTest::newRow("below the window pulled back") << 9000 << 6000 << 5940;
}

void tst_PaneGeometry::dropIsClamped()
{
    QFETCH(int, drop);
    QFETCH(int, height);
    QFETCH(int, top);
    QCOMPARE(clampSplitterTop(drop, height), top);
}

void tst_PaneGeometry::dropLayout()
{
    const int W = 9000, H = 6000;
    // Dropped 40 above the bottom: the result views keep one bar height.
    const std::vector<Placement> low = splitterLayout(W, H, H - 40);
    // The drop at 5960 is clamped to 5940, so the source pane ends there, the bar takes 30 and
    // 6000 - 5940 - 30 = 30 remains below. The width stops 1575 short of the window, at 7425, to
    // leave the button column free.
    QCOMPARE(low[0].rect, (Rect{0, 0, W - 1575, H - 60}));
    QCOMPARE(low[1].rect, (Rect{0, H - 60, W - 1575, 30}));
    QCOMPARE(low[2].rect, (Rect{0, H - 30, W - 1575, 30}));
    QCOMPARE(low[3].rect, (Rect{0, H - 30, W - 1575, 30}));
    // Dropped 50 from the top: the source pane is one bar height high.
    const std::vector<Placement> high = splitterLayout(W, H, 50);
    QCOMPARE(high[0].rect.height, 30);
    // The drop at 50 becomes a top of 30, the bar reaches down to 60, and the view below gets the
    // other 5940.
    QCOMPARE(high[2].rect, (Rect{0, 60, W - 1575, H - 60}));
    for (const Placement &p : high)
        QVERIFY(!p.show); // a drop changes no visibility
}

void tst_PaneGeometry::resizeLayoutPlacements()
{
    // The odd height checks the rounding: 6001 / 2 gives 3000, and the lower view gets 3000 - 30 =
    // 2970. Its lower edge is therefore 6000, one short of the window.
    const std::vector<Placement> l = resizeLayout(9000, 6001);
    QCOMPARE(l.size(), std::size_t(4));
    QCOMPARE(l[0].pane, Pane::Source);
    QCOMPARE(l[0].rect, (Rect{0, 0, 7425, 3000}));
    QCOMPARE(l[1].rect, (Rect{0, 3000, 7425, 30}));
    QCOMPARE(l[2].rect, (Rect{0, 3030, 7425, 2970}));
    QCOMPARE(l[3].rect, (Rect{0, 3000, 7425, 3000})); // the list starts at half the height
    // Unlike a drop, a resize sets visibility: the source pane and the third placement are shown,
    // the bar and the list are not.
    QVERIFY(l[0].show && !l[1].show && l[2].show && !l[3].show);
}

void tst_PaneGeometry::narrowWindowCannotBePlaced()
{
    const std::vector<Placement> l = resizeLayout(1500, 6000);
    // 1500 - 1575 gives a width of -75, which cannot be placed. At 1575 the width is exactly 0,
    // and that still counts as placeable.
    QVERIFY(!placeable(l[0].rect));
    QVERIFY(placeable(resizeLayout(1575, 6000)[0].rect));
    // Half of 40 is 20, and taking off the bar's 30 leaves a height of -10.
    QVERIFY(!placeable(resizeLayout(9000, 40)[2].rect)); // no room below the bar
}

// A step is applied while the old top lies strictly between 0 and 6000 - 30 = 5970. The test is on
// the old position, not the new one, so 100 - 300 may land on -200, and from there even a step of
// 500 down changes nothing.
void tst_PaneGeometry::dragSteps_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("moved");
    QTest::newRow("moves down") << 3000 << 150 << 3150;
    QTest::newRow("moves up") << 3000 << -450 << 2550;
    QTest::newRow("may overshoot the top") << 100 << -300 << -200;
    QTest::newRow("stays once at 0") << 0 << 150 << 0;
    QTest::newRow("stays once negative") << -200 << 500 << -200;
    QTest::newRow("stays at H - h") << 5970 << -100 << 5970;
    QTest::newRow("moves just above H - h") << 5969 << -100 << 5869;
}

void tst_PaneGeometry::dragSteps()
{
    QFETCH(int, top);
    QFETCH(int, y);
    QFETCH(int, moved);
    QCOMPARE(dragStep(top, y, 6000), moved);
}

void tst_PaneGeometry::buttonsAreCentredInTheirColumn()
{
    // The column starts at 9000 - 1575 = 7425 and the buttons stand 120 further in, at 7545.
    QCOMPARE(buttonLeft(9000), 9000 - 1575 + 120);
}

QTEST_GUILESS_MAIN(tst_PaneGeometry)
#include "tst_panegeometry.moc"
