#pragma once

#include "core/syntax/Lexers.h"
#include "gui/editor/SyntaxTheme.h"

#include <QObject>
#include <QTextBlock>

class QTextDocument;

// Colours the lines of a document as they come into view.  Each line keeps
// the state it was coloured from and the state it ends in; an edit drops only
// what it touched, and a line is coloured again when it is about to be painted
// and its text or starting state has changed.  So opening a page colours one
// screenful, a keystroke colours its own line and those on screen whose state
// it changed, and lines out of view cost nothing until they are shown.
class SyntaxColorizer : public QObject
{
    Q_OBJECT
public:
    explicit SyntaxColorizer(QTextDocument *document);

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // True while restyling a line, which the document reports as a change.
    bool isApplying() const { return m_applying; }
    void setTheme(const SyntaxTheme &theme);
    // The language lines are coloured in; a type without colours leaves them plain.
    void setLexer(const Lexers::Lexer &lexer);
    const Lexers::Lexer &lexer() const { return m_lexer; }
    const SyntaxTheme &theme() const { return m_theme; }

    // The state the block starts in, when its colours are up to date; -1 otherwise.
    HtmlLexer::State stateBefore(const QTextBlock &block) const;
    // Brings the colours of the blocks first..last (in order) up to date.
    void prepare(const QTextBlock &first, const QTextBlock &last);

private:
    void contentsChanged(int position, int removed, int added);
    void colour(QTextBlock &block, HtmlLexer::State in);
    void clearAll();

    QTextDocument *m_document;
    SyntaxTheme m_theme;
    Lexers::Lexer m_lexer = Lexers::forType(FileType::Type::Html);
    bool m_enabled = true;
    bool m_applying = false;
    // Blocks up to this number end in the states they have stored.
    int m_validThrough = -1;
};
