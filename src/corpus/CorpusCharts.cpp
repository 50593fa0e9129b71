/*
 * Shows one of three charts in a single view and saves it as a picture. setCounts and setHits
 * store what is to be drawn and mark it stale; redraw, at once when the widget is visible or from
 * showEvent otherwise, has draw build a new chart for the chosen kind. Counting runs through
 * runInBackground, during which the widget may be closed or asked to draw again, so the code holds
 * a QPointer to itself and guards redraw with m_drawing. Touch members after such a call only once
 * that pointer has been tested.
 */
#include "CorpusCharts.h"

#include "common/BackgroundTask.h"
#include "common/TextFile.h"
#include "ui/FileDialog.h"
#include "ui/Shell.h"
#include "ui/Toolkit.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPushButton>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Bars beyond these many parts of speech go into one of the rest.
constexpr int kMaxBars = 30;
// Marks beyond these many hits are taken evenly from them: each mark is an item of its own
// in the chart, and twenty thousand hold the window for a quarter of a second.
constexpr std::size_t kMaxMarks = 2000;

} // namespace

// Takes a row's index plus one as its rank, so the list must already run from the most frequent
// down.
std::vector<std::pair<double, double>> rankFrequencyPoints(const FrequencyList &list)
{
    std::vector<std::pair<double, double>> points;
    const std::size_t n = list.rows.size();
    double next = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double rank = double(i + 1);
        // Below rank 1000 each row gives a point; from there the next must lie at least 0.2 %
        // further on, so after rank 10,000 it comes about 20 ranks later. The last row is always
        // kept, so that the curve reaches the end of the list.
        if (rank < 1000.0 || rank >= next || i + 1 == n) {
            points.push_back({rank, double(list.rows[i].count)});
            if (rank >= 1000.0)
                next = rank * 1.002;
        }
    }
    return points;
}

CorpusCharts::CorpusCharts(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *controls = new QHBoxLayout;
    cboKind = new QComboBox;
    // The order of the items must match the enum Kind, because the current index is compared with
    // its values.
    cboKind->addItems({QStringLiteral("品詞の分布"), QStringLiteral("順位と頻度（両対数）"), QStringLiteral("用例の分布")});
    cboDepth = new QComboBox;
    cmdPng = new QPushButton(QStringLiteral("PNG で保存..."));
    cmdSvg = new QPushButton(QStringLiteral("SVG で保存..."));
    controls->addWidget(new QLabel(QStringLiteral("図")));
    controls->addWidget(cboKind);
    controls->addWidget(new QLabel(QStringLiteral("品詞の階層")));
    controls->addWidget(cboDepth);
    controls->addStretch(1);
    controls->addWidget(cmdPng);
    controls->addWidget(cmdSvg);
    layout->addLayout(controls);
    chartView = new QChartView;
    chartView->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(chartView, 1);
    // activated is sent for a choice by the user, not when code changes the index. Filling the
    // boxes therefore starts no drawing, but code that selects a kind itself must call redraw and
    // set the state of cboDepth.
    connect(cboKind, qOverload<int>(&QComboBox::activated), this, [this] {
        cboDepth->setEnabled(cboKind->currentIndex() == PartsOfSpeech);
        redraw();
    });
    connect(cboDepth, qOverload<int>(&QComboBox::activated), this, [this] { redraw(); });
    connect(cmdPng, &QPushButton::clicked, this, [this] { cmdSave_Click(0); });
    connect(cmdSvg, &QPushButton::clicked, this, [this] { cmdSave_Click(1); });
}

void CorpusCharts::setCounts(std::shared_ptr<const CorpusWords> words, std::shared_ptr<const FrequencyList> list)
{
    // A different corpus makes the places useless, since they hold file numbers and positions of
    // the old one, and may have other depths. A new list over the same corpus keeps both the hits
    // and the chosen depth. The comparison has to come before the move below, and words must not
    // be null when it differs.
    if (words != m_words) {
        m_places.clear();
        m_hitsName.clear();
        cboDepth->clear();
        for (int d = 1; d <= words->maxPosDepth(); ++d)
            cboDepth->addItem(QString::number(d));
    }
    m_words = std::move(words);
    m_list = std::move(list);
    m_stale = true;
    if (isVisible())
        redraw();
}

void CorpusCharts::setHits(std::vector<ConcordanceHit> hits, const QString &name)
{
    m_places.clear();
    const std::shared_ptr<const CorpusWords> words = m_words;
    // The result goes into a local first and reaches the members after the test of self, because
    // the widget may be gone when the work returns. The shared pointer held here keeps the corpus
    // alive while hitPlaces reads it.
    const QPointer<CorpusCharts> self = this;
    std::vector<HitPlace> places;
    if (words)
        runInBackground([&] { places = hitPlaces(*words, hits); });
    if (!self)
        return;
    m_places = std::move(places);
    m_hitsName = name;
    m_stale = true;
    if (isVisible())
        redraw();
}

void CorpusCharts::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Changes made while the widget was hidden are drawn here, once, however many there were.
    if (m_stale)
        redraw();
}

void CorpusCharts::redraw()
{
    if (m_drawing) {
        m_stale = true; // drawn again once the count under way is through
        return;
    }
    m_drawing = true;
    // Cleared before draw, so that a request arriving during it is seen afterwards and not lost.
    m_stale = false;
    const QPointer<CorpusCharts> self = this;
    draw();
    if (!self)
        return; // closed while a count ran
    m_drawing = false;
    // Goes through the event loop rather than calling itself, so repeated requests do not nest.
    // With this as context, the timer does nothing if the widget is destroyed first.
    if (m_stale)
        QTimer::singleShot(0, this, [this] { redraw(); });
}

void CorpusCharts::draw()
{
    auto *chart = new QChart;
    chart->setFont(font());
    chart->setTitleFont(font());
    chart->legend()->hide();
    if (!m_words || !m_list) {
        chartView->setChart(chart);
        return;
    }
    const int kind = cboKind->currentIndex();
    if (kind == PartsOfSpeech) {
        // By the whole corpus, whatever the frequency list leaves out.
        FrequencyList pos;
        // The first entry of the box is depth 1, hence the index plus one.
        const CountUnit unit{UnitField::Pos, false, cboDepth->currentIndex() + 1};
        const std::shared_ptr<const CorpusWords> words = m_words;
        const QPointer<CorpusCharts> self = this;
        runInBackground([&] { pos = countUnits(*words, unit); });
        if (!self) {
            // The chart has not been handed to the view yet, so nobody else would free it.
            delete chart;
            return;
        }
        auto *set = new QBarSet(QStringLiteral("形態素"));
        QStringList categories;
        qint64 rest = 0;
        for (std::size_t i = 0; i < pos.rows.size(); ++i) {
            if (int(i) < kMaxBars)
                continue;
            // With 33 parts of speech, the rows at index 30 to 32 are summed into one extra bar,
            // which makes 31 in all.
            rest += pos.rows[i].count;
        }
        // The largest at the top: a horizontal series draws its first category at the bottom.
        if (rest > 0) {
            *set << double(rest);
            categories << QStringLiteral("その他");
        }
        // Runs backwards so that the largest is appended last and lands at the top, with the rest
        // below the others. Values and categories are paired by position, so both must be appended
        // in the same step.
        for (int i = std::min(int(pos.rows.size()), kMaxBars) - 1; i >= 0; --i) {
            *set << double(pos.rows[std::size_t(i)].count);
            categories << pos.wordText(*m_words, pos.rows[std::size_t(i)]).toString();
        }
        auto *series = new QHorizontalBarSeries;
        series->append(set);
        chart->addSeries(series);
        auto *names = new QBarCategoryAxis;
        names->append(categories);
        auto *counts = new QValueAxis;
        counts->setLabelFormat(QStringLiteral("%d"));
        counts->setTitleText(QStringLiteral("形態素数"));
        // An axis must belong to the chart, as must the series, before attachAxis can join them;
        // the other two kinds keep the same order.
        chart->addAxis(names, Qt::AlignLeft);
        chart->addAxis(counts, Qt::AlignBottom);
        series->attachAxis(names);
        series->attachAxis(counts);
        // Fixed at zero before the rounding, so that the lengths of the bars stay comparable.
        counts->setMin(0);
        counts->applyNiceNumbers();
        chart->setTitle(QStringLiteral("品詞の分布（%1 階層、形態素 %2）").arg(cboDepth->currentIndex() + 1).arg(pos.morphemes));
    } else if (kind == RankFrequency) {
        auto *series = new QLineSeries;
        QList<QPointF> points;
        for (const auto &p : rankFrequencyPoints(*m_list))
            points.append(QPointF(p.first, p.second));
        series->replace(points);
        chart->addSeries(series);
        auto *x = new QLogValueAxis, *y = new QLogValueAxis;
        x->setBase(10);
        y->setBase(10);
        x->setLabelFormat(QStringLiteral("%g"));
        y->setLabelFormat(QStringLiteral("%g"));
        x->setTitleText(QStringLiteral("順位"));
        y->setTitleText(QStringLiteral("頻度"));
        x->setMinorTickCount(8);
        y->setMinorTickCount(8);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(x);
        series->attachAxis(y);
        // A logarithmic axis cannot show zero, so both begin at 1. The upper ends are at least 10
        // to span a full decade: 7 rows still give an x axis to 10, while a top count of 500 gives
        // a y axis to 1000, twice its height.
        x->setMin(1);
        x->setMax(std::max<double>(10, double(m_list->rows.size())));
        y->setMin(1);
        y->setMax(std::max<double>(10, m_list->rows.empty() ? 10.0 : double(m_list->rows[0].count) * 2));
        chart->setTitle(QStringLiteral("順位と頻度（%1、異なり %2）").arg(m_list->unit.field == UnitField::Pos ? QStringLiteral("品詞") : QStringLiteral("語")).arg(m_list->rows.size()));
    } else {
        auto *series = new QScatterSeries;
        series->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        series->setMarkerSize(6);
        series->setPen(Qt::NoPen);
        const std::size_t n = m_places.size();
        // Rounded up, so that the marks never exceed kMaxMarks: 4500 hits give a step of 3 and
        // 1500 marks, where rounding down would give 2 and 2250.
        const std::size_t step = n > kMaxMarks ? (n + kMaxMarks - 1) / kMaxMarks : 1;
        QList<QPointF> marks;
        marks.reserve(qsizetype(n / step + 1));
        for (std::size_t i = 0; i < n; i += step)
            marks.append(QPointF(m_places[i].at * 100.0, double(m_places[i].file + 1)));
        series->replace(marks); // at once: a point appended is a signal of its own
        chart->addSeries(series);
        auto *x = new QValueAxis, *y = new QValueAxis;
        x->setRange(0, 100);
        x->setTitleText(QStringLiteral("文章の中の位置（%）"));
        const int files = int(m_words->files.size());
        // Files are numbered from 1, and the half unit at either end keeps the marks of the first
        // and last file off the frame. A single file lies in the middle, with its labels hidden.
        y->setRange(0.5, files + 0.5);
        y->setTickCount(std::min(files, 10) + 1);
        y->setLabelFormat(QStringLiteral("%d"));
        y->setTitleText(files > 1 ? QStringLiteral("ファイル（名前順）") : QString());
        y->setLabelsVisible(files > 1);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(x);
        series->attachAxis(y);
        // The title gives the full number of hits, and says at what interval they were taken when
        // marks were left out.
        chart->setTitle(m_hitsName.isEmpty() ? QStringLiteral("用例の分布（用例を表示すると描かれます）")
                                             : QStringLiteral("用例の分布: %1（%2 件%3）")
                                                   .arg(m_hitsName)
                                                   .arg(n)
                                                   .arg(step > 1 ? QStringLiteral("、%1 件ごとに 1 件").arg(step) : QString()));
    }
    chartView->setChart(chart);
}

// PNG is a grab of the view as pixels, while SVG repeats its painting as vectors at the same size,
// so the size of the widget decides that of the picture. An index other than 0 means SVG.
QByteArray CorpusCharts::pictureBytes(int index) const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (index == 0) {
        chartView->grab().save(&buffer, "PNG");
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(chartView->size());
        svg.setViewBox(QRect(QPoint(0, 0), chartView->size()));
        svg.setTitle(chartView->chart() ? chartView->chart()->title() : QString());
        QPainter painter(&svg);
        chartView->render(&painter);
        // Ended before the buffer is read, since the generator finishes its document when painting
        // ends.
        painter.end();
    }
    return buffer.data();
}

void CorpusCharts::cmdSave_Click(int index)
{
    ui::Shell *shell = ui::shell();
    ui::FileDialog alone;
    ui::FileDialog &dialog = shell ? shell->commonDialog() : alone;
    dialog.DialogTitle = QStringLiteral("図の保存");
    dialog.Filter = index == 0 ? QStringLiteral("PNG 画像(*.png)|*.png|") : QStringLiteral("SVG 画像(*.svg)|*.svg|");
    dialog.DefaultExt = index == 0 ? QStringLiteral("png") : QStringLiteral("svg");
    // Cuts the name at the full-width parenthesis, so 順位と頻度（両対数） is offered as 順位と頻度.png.
    dialog.FileName = cboKind->currentText().section(u'（', 0, 0) + (index == 0 ? QStringLiteral(".png") : QStringLiteral(".svg"));
    const bool chosen = dialog.ShowSave();
    // The dialog may be the shell's shared one, so the extension is set to TXT again before either
    // way out, cancelled or not.
    dialog.DefaultExt = QStringLiteral("TXT");
    if (!chosen)
        return;
    QString error;
    if (!writeFileBytes(dialog.FileName, pictureBytes(index), &error))
        ui::MsgBox(dialog.FileName + QStringLiteral(" に保存できません。\r\n") + error, ui::Buttons::OK, ui::Icon::Exclamation,
                   QStringLiteral("図の保存"));
}
