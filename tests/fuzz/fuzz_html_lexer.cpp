// The colouring bookkeeping: lines coloured from the states stored beside
// them, re-coloured after each edit only from the edited line until a line
// ends in the state it ended in before (as the editor's colouriser does),
// must equal colouring the edited text afresh.  Every line's spans cover it
// exactly, and the state without spans equals the state with them.  The same
// holds for each language's lexer: HTML, CSS, JavaScript and JSON.
#include "Fuzz.h"

#include "core/syntax/HtmlLexer.h"
#include "core/syntax/Lexers.h"

#include <QStringList>

namespace {

Lexers::Lexer lexer;

struct Line {
    QString text;
    HtmlLexer::State out = HtmlLexer::Start;
    QVector<HtmlLexer::Span> spans;
};

HtmlLexer::State lex(Line &line, HtmlLexer::State in)
{
    line.spans.clear();
    line.out = lexer.lexLine(line.text, in, line.spans);
    int next = 0;
    for (qsizetype i = 0; i < line.spans.size(); ++i) {
        const HtmlLexer::Span &s = line.spans.at(i);
        FUZZ_CHECK(s.start == next && s.length > 0);
        if (i > 0)
            FUZZ_CHECK(line.spans.at(i - 1).kind != s.kind || line.spans.at(i - 1).lang != s.lang);
        next = s.start + s.length;
    }
    FUZZ_CHECK(next == line.text.size());
    FUZZ_CHECK(lexer.stateAfter(line.text, in) == line.out);
    return line.out;
}

QVector<Line> fresh(const QStringList &texts)
{
    QVector<Line> lines(texts.size());
    HtmlLexer::State state = HtmlLexer::Start;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        lines[i].text = texts.at(i);
        state = lex(lines[i], state);
    }
    return lines;
}

QStringList textsOf(const QVector<Line> &lines)
{
    QStringList out;
    for (const Line &l : lines)
        out << l.text;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    using T = FileType::Type;
    const T types[] = {T::Html, T::Css, T::JavaScript, T::Json, T::Php};
    lexer = Lexers::forType(types[in.ConsumeIntegralInRange<int>(0, 4)]);
    QVector<Line> lines = fresh(Fuzz::text(in, 4096).split(QLatin1Char('\n')));

    while (in.remaining_bytes() > 0) {
        // An edit: replace lines [first, first + removed) by the lines of new text.
        const int first = in.ConsumeIntegralInRange<int>(0, int(lines.size()) - 1);
        const int removed = in.ConsumeIntegralInRange<int>(0, int(lines.size()) - first);
        const QString inserted = Fuzz::text(in, 256);
        const QString before = lines.at(first).text;
        const int at = in.ConsumeIntegralInRange<int>(0, int(before.size()));
        QStringList added = (before.left(at) + inserted).split(QLatin1Char('\n'));
        const int last = first + qMax(removed, 1) - 1;
        added.last() += lines.at(last).text.mid(last == first ? at : 0);
        lines.remove(first, qMax(removed, 1));
        for (qsizetype k = 0; k < added.size(); ++k)
            lines.insert(first + k, Line{added.at(k), -1, {}});

        // Incremental: from the first changed line until a state is as before.
        HtmlLexer::State state = first > 0 ? lines.at(first - 1).out : HtmlLexer::Start;
        for (qsizetype i = first; i < lines.size(); ++i) {
            const HtmlLexer::State was = lines.at(i).out;
            state = lex(lines[i], state);
            if (i >= first + added.size() - 1 && state == was)
                break;
        }
        const QVector<Line> again = fresh(textsOf(lines));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            FUZZ_CHECK(lines.at(i).out == again.at(i).out);
            FUZZ_CHECK(lines.at(i).spans == again.at(i).spans);
        }
    }
    return 0;
}
