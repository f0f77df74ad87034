#include "gui/editor/SyntaxColorizer.h"

#include <QTextDocument>
#include <QTextLayout>

namespace {

struct LineState : public QTextBlockUserData {
    HtmlLexer::State in = -1;
    HtmlLexer::State out = HtmlLexer::Start;
    bool textChanged = true;
    bool coloured = false;
};

LineState *stateOf(QTextBlock &block)
{
    auto *data = static_cast<LineState *>(block.userData());
    if (!data) {
        data = new LineState;
        block.setUserData(data);
    }
    return data;
}

} // namespace

HtmlLexer::State SyntaxColorizer::stateBefore(const QTextBlock &block) const
{
    const auto *data = static_cast<const LineState *>(block.userData());
    return m_enabled && m_lexer.lexLine && data && data->coloured && !data->textChanged ? data->in : -1;
}

SyntaxColorizer::SyntaxColorizer(QTextDocument *document) : QObject(document), m_document(document)
{
    connect(document, &QTextDocument::contentsChange, this, &SyntaxColorizer::contentsChanged);
}

void SyntaxColorizer::contentsChanged(int position, int removed, int added)
{
    Q_UNUSED(removed);
    if (m_applying)
        return;
    QTextBlock block = m_document->findBlock(position);
    const QTextBlock last = m_document->findBlock(position + added);
    m_validThrough = qMin(m_validThrough, block.blockNumber() - 1);
    const QTextBlock first = block;
    int count = 0;
    for (; block.isValid(); block = block.next()) {
        if (auto *data = static_cast<LineState *>(block.userData()))
            data->textChanged = true;
        ++count;
        if (block == last)
            break;
    }
    // A typed line is coloured now, before the widget lays it out: coloured in
    // paint, it would make the whole view paint again.  Larger changes wait
    // for paint, which colours only what shows.
    if (!m_enabled || !m_lexer.lexLine || count > 8 || first.blockNumber() - 1 > m_validThrough)
        return;
    QTextBlock b = first;
    HtmlLexer::State state = HtmlLexer::Start;
    if (QTextBlock previous = b.previous(); previous.isValid())
        state = stateOf(previous)->out;
    for (int i = 0; i < count && b.isValid(); ++i, b = b.next()) {
        colour(b, state);
        state = stateOf(b)->out;
        m_validThrough = b.blockNumber();
    }
}

void SyntaxColorizer::colour(QTextBlock &block, HtmlLexer::State in)
{
    LineState *data = stateOf(block);
    QVector<HtmlLexer::Span> spans;
    data->out = m_lexer.lexLine(block.text(), in, spans);
    data->in = in;
    data->textChanged = false;
    data->coloured = true;
    QList<QTextLayout::FormatRange> ranges;
    for (const auto &s : spans) {
        const QTextCharFormat &f = m_theme.format(s.kind);
        if (f.hasProperty(QTextFormat::ForegroundBrush))
            ranges.append(QTextLayout::FormatRange{s.start, s.length, f});
    }
    QTextLayout *layout = block.layout();
    if (ranges.isEmpty() && layout->formats().isEmpty())
        return;
    m_applying = true;
    layout->setFormats(ranges);
    // setFormats only notes the change; this hands it to the layout now.
    m_document->markContentsDirty(block.position(), block.length());
    m_applying = false;
}

void SyntaxColorizer::prepare(const QTextBlock &first, const QTextBlock &last)
{
    if (!m_enabled || !m_lexer.lexLine || !first.isValid())
        return;
    const int firstNumber = first.blockNumber();
    const int lastNumber = last.isValid() ? last.blockNumber() : firstNumber;
    // From the first line whose end state is unknown, or the first shown if that comes sooner.
    const int start = qMin(m_validThrough + 1, firstNumber);
    QTextBlock block = start <= 0 ? m_document->firstBlock() : m_document->findBlockByNumber(start);
    HtmlLexer::State state = HtmlLexer::Start;
    if (QTextBlock previous = block.previous(); previous.isValid())
        state = stateOf(previous)->out;
    for (; block.isValid() && block.blockNumber() <= lastNumber; block = block.next()) {
        LineState *data = stateOf(block);
        const bool shown = block.blockNumber() >= firstNumber && block.isVisible();
        const bool current = !data->textChanged && data->in == state;
        if (shown && !(current && data->coloured)) {
            colour(block, state);
        } else if (!current) {
            // Out of view: only its end state is needed now; colours wait until it is shown.
            data->out = m_lexer.stateAfter(block.text(), state);
            data->in = state;
            data->textChanged = false;
            data->coloured = false;
        }
        state = data->out;
        m_validThrough = qMax(m_validThrough, block.blockNumber());
    }
}

void SyntaxColorizer::clearAll()
{
    m_applying = true;
    for (QTextBlock b = m_document->firstBlock(); b.isValid(); b = b.next()) {
        auto *data = static_cast<LineState *>(b.userData());
        if (data)
            data->coloured = false;
        if (!b.layout()->formats().isEmpty()) {
            b.layout()->clearFormats();
            m_document->markContentsDirty(b.position(), b.length());
        }
    }
    m_applying = false;
}

void SyntaxColorizer::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (!on)
        clearAll();
}

void SyntaxColorizer::setLexer(const Lexers::Lexer &lexer)
{
    if (lexer.lexLine == m_lexer.lexLine)
        return;
    m_lexer = lexer;
    // Every line's states were another language's: all are read again as they are painted.
    m_validThrough = -1;
    for (QTextBlock b = m_document->firstBlock(); b.isValid(); b = b.next())
        if (auto *data = static_cast<LineState *>(b.userData()))
            data->textChanged = true;
    clearAll();
}

void SyntaxColorizer::setTheme(const SyntaxTheme &theme)
{
    m_theme = theme;
    if (m_enabled)
        clearAll(); // coloured again from the new theme as they are painted
}
