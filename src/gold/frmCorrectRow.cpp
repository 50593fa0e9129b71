/*
 * Edits one row of an analysis, or cuts it into two, and puts the result back into the editor
 * window. showFor hands the row to setRow, which keeps its text in m_line and fills the fields
 * through setPart; a split goes through spnSplitAt_Change first. The lists of each part depend on
 * one another: the part of speech decides the types, and the type decides the forms. OK reads the
 * fields back, checks them, has the new rows built in the background and passes the result to
 * showCorrection. m_line also serves to notice that the row has changed since the form was filled.
 */
#include "frmCorrectRow.h"

#include "analysis/ResultModel.h"
#include "common/BackgroundTask.h"
#include "comparison/AnalysisComparison.h"
#include "documents/DocumentTable.h"
#include "documents/RawOutputView.h"
#include "documents/frmEditor1.h"
#include "ui/Toolkit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

namespace {

constexpr quint32 kBackColor = 0x00C0C0C0;
// Used twice: as an extra entry of the part-of-speech list, and as the marker in a row's text
// behind which cmdOK_Click finds the tail to carry over.
const QString kUnknown = QStringLiteral("未定義語");
QPointer<frmCorrectRow> s_open;

void tell(const QString &text)
{
    ui::MsgBox(text, ui::Buttons::OK, ui::Icon::Exclamation, QStringLiteral("形態素の訂正"));
}

} // namespace

void showCorrection(frmEditor1 *editor, const CorrectedAnalysis &c)
{
    editor->RichTextBox2->setOutput(c.output);
    editor->ListItems->setOutput(c.output);
    // The marks count rows of the new output, so they are set after it.
    editor->ListItems->setChangedRows(c.changed);
    const qint16 s = editor->slot();
    // A slot of 0 or below stands for no entry in gDocs; testing the sign first also keeps the
    // cast to size_t from turning a negative slot into a huge index.
    if (s > 0 && size_t(s) < gDocs.size())
        gDocs[size_t(s)].ResultChanged = true;
    if (c.row >= 0 && c.row < editor->ListItems->rowCount()) {
        const QModelIndex index = editor->ListItems->index(int(c.row), 0);
        editor->ListView1->setCurrentIndex(index);
        editor->ListView1->scrollTo(index);
    }
}

frmCorrectRow *frmCorrectRow::showFor(frmEditor1 *editor, int row, bool split)
{
    PartOfSpeechChoices choices;
    QString error;
    // Without the parser's list the part of speech is typed in.
    partOfSpeechChoices(choices, &error);
    frmCorrectRow *form = showChildDialog(s_open);
    form->setRow(editor, row, split, std::move(choices));
    return form;
}

frmCorrectRow::frmCorrectRow() : ChildDialog(QStringLiteral("形態素の訂正"), kBackColor)
{
    // The form has a fixed size, set in setRow, so these two buttons would have no use.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    QWidget *client = this->client();
    (lblSplit = new QLabel(QStringLiteral("分割する位置："), client))->setGeometry(12, 14, 110, 24);
    spnSplitAt = new QSpinBox(client);
    spnSplitAt->setGeometry(122, 12, 70, 26);
    // The position in this list is the line number that combo() and line() take below: 品詞 is 1, 発音
    // is 6. Reordering the captions means renumbering those calls.
    const QStringList captions{QStringLiteral("表層形："), QStringLiteral("品詞："),   QStringLiteral("活用型："),
                               QStringLiteral("活用形："), QStringLiteral("読み："),   QStringLiteral("基本形："),
                               QStringLiteral("発音：")};
    for (int part = 0; part < 2; ++part) {
        // The second part stands 330 pixels to the right of the first, at x = 342. Field i lies at
        // 50 + 34 * i, so the last one (i = 6) starts at 254, above the buttons at 300.
        const int x = 12 + part * 330, y0 = 50;
        QList<QWidget *> &mine = m_partWidgets[size_t(part)];
        for (int i = 0; i < captions.size(); ++i) {
            auto *caption = new QLabel(captions[i], client);
            caption->setGeometry(x, y0 + 2 + 34 * i, 70, 24);
            mine << caption;
        }
        auto combo = [&](int i, bool editable) {
            auto *box = new QComboBox(client);
            box->setEditable(editable);
            box->setGeometry(x + 72, y0 + 34 * i, 240, 26);
            return box;
        };
        auto line = [&](int i) {
            auto *edit = new QLineEdit(client);
            edit->setGeometry(x + 72, y0 + 34 * i, 240, 26);
            return edit;
        };
        lblSurface[size_t(part)] = new QLabel(client);
        lblSurface[size_t(part)]->setGeometry(x + 72, y0 + 2, 240, 24);
        // Only the part of speech can be typed; type and form can only be picked from the lists
        // that follow from it.
        cmbPos[size_t(part)] = combo(1, true);
        cmbType[size_t(part)] = combo(2, false);
        cmbForm[size_t(part)] = combo(3, false);
        txtReading[size_t(part)] = line(4);
        txtBase[size_t(part)] = line(5);
        txtPron[size_t(part)] = line(6);
        mine << lblSurface[size_t(part)] << cmbPos[size_t(part)] << cmbType[size_t(part)] << cmbForm[size_t(part)]
             << txtReading[size_t(part)] << txtBase[size_t(part)] << txtPron[size_t(part)];
        // The signal comes for typed text as well as for a choice, so the type list follows every
        // change of the text.
        connect(cmbPos[size_t(part)], &QComboBox::currentTextChanged, this, [this, part] { cmbPos_Click(part); });
        connect(cmbType[size_t(part)], &QComboBox::currentTextChanged, this, [this, part] { cmbType_Click(part); });
    }
    cmdOK = new QPushButton(QStringLiteral("OK"), client);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), client);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(spnSplitAt, qOverload<int>(&QSpinBox::valueChanged), this, [this] { spnSplitAt_Change(); });
}

// Written to be run again on the same form: lists, visibility, positions and sizes are all set
// anew. The editor's list must hold an analysis and `row` must be one of its rows.
void frmCorrectRow::setRow(frmEditor1 *editor, int row, bool split, PartOfSpeechChoices choices)
{
    m_editor = editor;
    m_row = row;
    m_split = split;
    m_choices = std::move(choices);
    m_line = editor->ListItems->output()->rowLine(row).toString();
    setWindowTitle(split ? QStringLiteral("形態素の分割") : QStringLiteral("形態素の訂正"));
    for (int part = 0; part < 2; ++part) {
        QComboBox *box = cmbPos[size_t(part)];
        // Clearing and filling the box would otherwise run cmbPos_Click on a half-built list;
        // setPart runs it once the word is in place.
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(m_choices.partsOfSpeech);
        box->addItem(kUnknown);
    }
    const int parts = split ? 2 : 1;
    lblSplit->setVisible(split);
    spnSplitAt->setVisible(split);
    // Without the split position the fields move up into its place.
    const int up = split ? 0 : 36;
    for (int part = 0; part < 2; ++part)
        for (QWidget *w : m_partWidgets[size_t(part)]) {
            // The position from the constructor is remembered once and each move starts from it.
            // Without it the fields would climb at every call: 50 to 14, then to -22.
            if (!w->property("baseY").isValid())
                w->setProperty("baseY", w->y());
            w->move(w->x(), w->property("baseY").toInt() - up);
            w->setVisible(part < parts);
        }
    const int width = split ? 680 : 350;
    cmdOK->setGeometry(width - 190, 300 - up, 84, 28);
    cmdCancel->setGeometry(width - 98, 300 - up, 84, 28);
    setFixedSize(width + 12, 370 - up);
    if (split) {
        // The cut leaves at least one character on each side: a word of three can be cut at 1 or
        // 2.
        const qsizetype length = morphemeSurface(m_line).size();
        // setValue signals only when the number changes, so the signal is blocked and the parts
        // are filled by one direct call, whatever the box held before.
        const QSignalBlocker block(spnSplitAt);
        spnSplitAt->setRange(1, int(length - 1));
        spnSplitAt->setValue(1);
        spnSplitAt_Change();
    } else {
        setPart(0, wordFieldsOf(m_line));
    }
}

// Works from the part of speech to the type to the form, because each list is filled from the
// choice before it. Setting a form earlier would lose it when the list is rebuilt.
void frmCorrectRow::setPart(int part, const CorrectedFields &w)
{
    lblSurface[size_t(part)]->setText(w.surface);
    // "動詞-自立:一段:連用形": the part of speech, its type and its form.
    const QStringList pieces = w.partOfSpeech.split(u':');
    cmbPos[size_t(part)]->setCurrentText(pieces.value(0));
    // Called directly because no signal comes when the text was already the same, for example when
    // the word has the first entry of the list.
    cmbPos_Click(part);
    if (pieces.size() > 1)
        cmbType[size_t(part)]->setCurrentText(pieces.value(1));
    cmbType_Click(part);
    if (pieces.size() > 2)
        cmbForm[size_t(part)]->setCurrentText(pieces.value(2));
    txtReading[size_t(part)]->setText(w.reading);
    txtBase[size_t(part)]->setText(w.base);
    txtPron[size_t(part)]->setText(w.pronunciation);
}

// The reverse of setPart: with 動詞-自立, 一段 and 連用形 chosen it gives "動詞-自立:一段:連用形"; with no type to
// choose, the part of speech stands alone.
CorrectedFields frmCorrectRow::partFields(int part) const
{
    CorrectedFields w;
    w.surface = lblSurface[size_t(part)]->text();
    w.partOfSpeech = cmbPos[size_t(part)]->currentText().trimmed();
    if (cmbType[size_t(part)]->isEnabled() && !cmbType[size_t(part)]->currentText().isEmpty())
        w.partOfSpeech += u':' + cmbType[size_t(part)]->currentText() + u':' + cmbForm[size_t(part)]->currentText();
    w.reading = txtReading[size_t(part)]->text().trimmed();
    w.base = txtBase[size_t(part)]->text().trimmed();
    w.pronunciation = txtPron[size_t(part)]->text().trimmed();
    return w;
}

void frmCorrectRow::cmbPos_Click(int part)
{
    QComboBox *types = cmbType[size_t(part)];
    // A text that is not in the table, such as a half-typed word, gives an empty list, which
    // disables the type and, through cmbType_Click, the form.
    const QStringList list = m_choices.typesOf.value(cmbPos[size_t(part)]->currentText());
    {
        const QSignalBlocker block(types);
        types->clear();
        types->addItems(list);
    }
    // Must come before cmbType_Click, which reads the enabled state to decide whether there are
    // forms.
    types->setEnabled(!list.isEmpty());
    cmbType_Click(part);
}

void frmCorrectRow::cmbType_Click(int part)
{
    QComboBox *forms = cmbForm[size_t(part)];
    const QStringList list = cmbType[size_t(part)]->isEnabled() ? m_choices.formsOf.value(cmbType[size_t(part)]->currentText())
                                                                : QStringList();
    forms->clear();
    forms->addItems(list);
    forms->setEnabled(!list.isEmpty());
}

// Cuts the stored row afresh, so whatever was typed into either part is replaced when the position
// moves.
void frmCorrectRow::spnSplitAt_Change()
{
    const auto parts = splitFields(m_line, spnSplitAt->value());
    setPart(0, parts.first);
    setPart(1, parts.second);
}

void frmCorrectRow::cmdOK_Click()
{
    // The tests run from left to right: the editor still exists, it has an analysis, the row lies
    // within it, and only then is the row's text compared with the one the form was filled from.
    if (!m_editor || !m_editor->ListItems->output() || m_row >= m_editor->ListItems->rowTotal() ||
        m_editor->ListItems->output()->rowLine(m_row) != m_line) {
        tell(QStringLiteral("この行は解析し直されたため、訂正できません。"));
        close();
        return;
    }
    const int parts = m_split ? 2 : 1;
    QStringList lines;
    for (int part = 0; part < parts; ++part) {
        const CorrectedFields w = partFields(part);
        // Every part is checked before anything is replaced, so a refusal leaves the analysis
        // untouched and the form open with its entries.
        if (w.partOfSpeech.isEmpty() || w.partOfSpeech.contains(u' ') || w.partOfSpeech.contains(u')')) {
            tell(QStringLiteral("品詞を選んでください（空白や「)」は使えません）。"));
            return;
        }
        for (const QString &field : {w.reading, w.base, w.pronunciation})
            if (field.contains(u' ')) {
                tell(QStringLiteral("読み・基本形・発音に空白は使えません。"));
                return;
            }
        // The text behind the marker goes into the new row: with the marker at 10, the tail starts
        // at 14, as the marker has four characters. In a split both parts get the same tail.
        const qsizetype at = m_line.indexOf(kUnknown);
        lines << morphemeLine(w, at < 0 ? QStringLiteral("(その他)") : m_line.mid(at + kUnknown.size()).trimmed());
    }
    // A corpus's analysis is rebuilt beside the window, which stays live meanwhile.
    const SharedOutput analysis = m_editor->ListItems->output();
    // The task below uses only these local copies, not members, since the form may be gone before
    // it ends.
    const std::vector<bool> changed = m_editor->ListItems->changedRows();
    const QPointer<frmEditor1> editor = m_editor;
    const QPointer<frmCorrectRow> self = this; // the form may be closed meanwhile
    const int row = m_row;
    CorrectedAnalysis c;
    runInBackground([&] { c = replaceRows(*analysis, changed, row, 1, lines); });
    if (editor && editor->ListItems->output() == analysis) // not analysed again meanwhile
        showCorrection(editor, c);
    if (self)
        close();
}

void frmCorrectRow::cmdCancel_Click()
{
    close();
}
