// The pictures of the counts: the parts of speech of the text or corpus as bars (at a chosen
// level of their hierarchy), the frequency of every word against its rank on log-log axes,
// and where the hits of the concordance fall along the text or across the files of a folder.
// Each picture is saved as PNG or SVG.
#pragma once

#include "Concordance.h"

#include <QWidget>
#include <memory>

class QChartView;
class QComboBox;
class QPushButton;
class QLabel;

class CorpusCharts : public QWidget {
    Q_OBJECT
public:
    enum Kind { PartsOfSpeech, RankFrequency, Dispersion };
    explicit CorpusCharts(QWidget *parent = nullptr);

    void setCounts(std::shared_ptr<const CorpusWords> words, std::shared_ptr<const FrequencyList> list);
    void setHits(std::vector<ConcordanceHit> hits, const QString &name);

    QComboBox *cboKind = nullptr;
    QComboBox *cboDepth = nullptr;
    QPushButton *cmdPng = nullptr;
    QPushButton *cmdSvg = nullptr;
    QChartView *chartView = nullptr;

    // Draws the chosen picture again.
    void redraw();
    // Saves the picture shown: 0 PNG, 1 SVG.
    void cmdSave_Click(int index);
    // The picture's bytes in the format, as the save writes them.
    QByteArray pictureBytes(int index) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void draw();
    std::shared_ptr<const CorpusWords> m_words;
    std::shared_ptr<const FrequencyList> m_list;
    std::vector<HitPlace> m_places;
    QString m_hitsName;
    bool m_stale = true;
    bool m_drawing = false;
};

// The points of a rank-frequency picture: every rank up to 1000, then ranks spaced evenly on
// the log scale, so that a list of half a million words draws as a few thousand points.
std::vector<std::pair<double, double>> rankFrequencyPoints(const FrequencyList &list);
