#include "gui/assist/CompletionAssist.h"

#include "core/assist/MarkupContext.h"
#include "core/site/SiteNames.h"
#include "core/syntax/Lexers.h"
#include "gui/assist/CompletionPopup.h"
#include "gui/assist/SiteNameIndex.h"
#include "gui/editor/HtmlEditor.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>

CompletionAssist::CompletionAssist(HtmlEditor *editor, const std::function<bool()> &uppercase,
                                   const std::function<QString()> &documentPath)
    : EditorExtension(editor), m_uppercase(uppercase), m_documentPath(documentPath)
{
    // The site's names arrive after the list asked for them.
    connect(SiteNameIndex::instance(), &SiteNameIndex::updated, this, [this] {
        if (!isOpen() && !m_awaitingNames)
            return;
        m_awaitingNames = false;
        int origin = 0;
        const Completion::Context ctx = readContext(&origin, true);
        if ((ctx.kind == Completion::Kind::CssClass || ctx.kind == Completion::Kind::CssId)
            && ctx.start == m_context.start)
            refresh(true);
    });
    connect(editor, &HtmlEditor::focusLost, this, &CompletionAssist::close);
    connect(editor, &HtmlEditor::caretMoved, this, [this] {
        if (isOpen() && !this->editor()->handlingKey())
            close();
    });
}

CompletionAssist::~CompletionAssist()
{
    delete m_popup;
}

bool CompletionAssist::isOpen() const
{
    return m_popup && m_popup->isVisible();
}

void CompletionAssist::close()
{
    if (m_popup)
        m_popup->hide();
}

void CompletionAssist::enabledChanged(bool on)
{
    if (!on)
        close();
}

Completion::Context CompletionAssist::readContext(int *origin, bool cssOnly) const
{
    const int caret = editor()->caretPosition();
    const FileType::Type type = editor()->fileType();
    const Lexers::Lexer lexer = Lexers::forType(type);
    if (!lexer.stateAfter)
        return {};
    // What the caret is in, from the lexer's state there: its line read from
    // the state the colouring keeps, or on a very long line a bounded stretch.
    int lineStart = editor()->lineStartOf(caret);
    int state = HtmlLexer::Start;
    if (caret - lineStart > MarkupContext::kLookBack)
        lineStart = caret - MarkupContext::kLookBack;
    else
        state = editor()->lexerStateReadAt(lineStart);
    const QString line = editor()->textRange(lineStart, caret);
    const int atCaret = lexer.stateAfter(line, state);
    CodeLexers::CssPlace place;
    if (Completion::cssPlaceFrom(type, atCaret, &place)) {
        *origin = lineStart;
        Completion::Context ctx = Completion::cssContextAt(line, int(line.size()), place);
        ctx.start += lineStart;
        return ctx;
    }
    if (cssOnly || !FileType::traits(type).markup)
        return {};
    // Markup completes only in markup: not in a PHP block or a script.
    const HtmlLexer::Lang lang = HtmlLexer::langOf(atCaret);
    if (lexer.isHtml
        && (lang == HtmlLexer::Lang::Php || lang == HtmlLexer::Lang::JavaScript || lang == HtmlLexer::Lang::Json))
        return {};
    // The caret's tag and enough before it to know a comment or a script.
    *origin = qMax(0, caret - MarkupContext::kLookBack);
    const QString window = editor()->textRange(*origin, caret);
    Completion::Context ctx = Completion::contextAt(window, caret - *origin);
    ctx.start += *origin;
    return ctx;
}

bool CompletionAssist::openAtCaret()
{
    return refresh(true);
}

bool CompletionAssist::refresh(bool opening)
{
    int origin = 0;
    const Completion::Context ctx = readContext(&origin);
    if (ctx.kind == Completion::Kind::None) {
        close();
        return false;
    }
    // The full list is made once per place; typing only filters it.
    if (opening || ctx.kind != m_context.kind || ctx.start != m_context.start || ctx.element != m_context.element
        || ctx.attribute != m_context.attribute || ctx.present != m_context.present)
        m_all = Completion::items(ctx, sourcesFor(ctx));
    m_context = ctx;
    m_origin = origin;
    m_shown = Completion::filter(m_all, ctx.prefix);
    // The site's names may still be on their way: the list opens when they come.
    m_awaitingNames =
        opening && m_all.isEmpty() && (ctx.kind == Completion::Kind::CssClass || ctx.kind == Completion::Kind::CssId);
    if (m_shown.isEmpty()) {
        close();
        return false;
    }
    if (!m_popup) {
        m_popup = new CompletionPopup(editor()->widget());
        connect(m_popup, &CompletionPopup::chosen, this, &CompletionAssist::accept);
    }
    m_popup->show(m_shown, editor()->caretGlobalRect());
    return true;
}

Completion::Sources CompletionAssist::sourcesFor(const Completion::Context &ctx) const
{
    using K = Completion::Kind;
    Completion::Sources sources;
    sources.uppercase = m_uppercase && m_uppercase();
    if (editor()->fileType() == FileType::Type::Xml) {
        // XML's names are the document's own, as written; a large file is read in its first part.
        sources.xml = true;
        sources.uppercase = false;
        if (ctx.kind == Completion::Kind::ElementName || ctx.kind == Completion::Kind::EndTagName
            || ctx.kind == Completion::Kind::AttributeName)
            Completion::namesInMarkup(editor()->textRange(0, 2000000), &sources.elements, &sources.attributes);
    }
    if (ctx.kind == K::EndTagName) {
        const int from = qMax(0, ctx.start - 100000);
        sources.innermostOpen =
            MarkupContext::innermostOpen(editor()->textRange(from, ctx.start - 2), ctx.start - 2 - from);
    }
    if (ctx.kind == K::Target)
        sources.targets = Completion::targetsIn(editor()->text());
    if (ctx.kind == K::AttributeValue && ctx.attribute == QLatin1String("class")) {
        // The classes the page's own style text and its linked local style sheets define.
        const QString page = editor()->text();
        sources.classes = Completion::classesDefinedIn(page, editor()->fileType())
                          + SiteNames::classesOfLinkedSheets(page, siteRoot());
        sources.classes.removeDuplicates();
        sources.classes.sort();
    }
    if (ctx.kind == K::CssClass || ctx.kind == K::CssId) {
        const SiteNames::Names names = SiteNameIndex::instance()->names(siteRoot());
        sources.classes = names.classes;
        sources.ids = names.ids;
        // A page's own style text also names what the page itself uses.
        if (FileType::traits(editor()->fileType()).htmlAware) {
            Completion::namesUsedIn(editor()->text(), &sources.classes, &sources.ids);
            sources.classes.sort();
            sources.ids.sort();
        }
    }
    return sources;
}

QString CompletionAssist::siteRoot() const
{
    const QString path = m_documentPath ? m_documentPath() : QString();
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

bool CompletionAssist::acceptChangesText(int row) const
{
    if (row < 0 || row >= m_shown.size())
        return false;
    const int caret = editor()->caretPosition();
    return editor()->textRange(m_context.start, caret) != m_shown[row].insert;
}

void CompletionAssist::accept(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    const Completion::Item item = m_shown[row];
    const int caret = editor()->caretPosition();
    const int start = m_context.start;
    close();
    editor()->replaceRange(start, caret, item.insert, item.caretInInsert < 0 ? -1 : start + item.caretInInsert);
    if (item.opensValues)
        refresh(true);
}

bool CompletionAssist::keyPress(QKeyEvent *event)
{
    if (!isOpen())
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (mods == Qt::NoModifier && m_popup->move(key))
        return true;
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (key == Qt::Key_Tab && mods == Qt::NoModifier) {
        accept(m_popup->current());
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // Enter takes an entry only when that changes the text; otherwise it is a line break.
        if (acceptChangesText(m_popup->current())) {
            accept(m_popup->current());
            return true;
        }
        close();
    }
    return false;
}

void CompletionAssist::keyHandled(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (isOpen()) {
        if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
            refresh(false);
            return;
        }
        if (typed.isEmpty() || command)
            return;
        // A character that cannot go on with the name closes the list; it was typed as usual.
        const QChar c = typed[0];
        const bool continues = c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')
                               || c == QLatin1Char(':') || c == QLatin1Char('.') || c == QLatin1Char('/')
                               || c == QLatin1Char('#');
        if (!continues) {
            close();
            if (c != QLatin1Char(' ') && c != QLatin1Char('"') && c != QLatin1Char('\''))
                return;
        } else {
            refresh(false);
            return;
        }
    }
    if (typed.size() != 1 || command)
        return;
    const QChar c = typed[0];
    static const QString triggers = QStringLiteral("< &\"'#/:.@");
    const bool letter = c.isLetter() || c == QLatin1Char('-');
    if (!triggers.contains(c) && !letter)
        return;
    int origin = 0;
    // A letter only matters in CSS: the markup's own context is not read for it.
    const Completion::Context ctx = readContext(&origin, !triggers.contains(c));
    using K = Completion::Kind;
    // CSS: a name's first letter, or the mark that starts a selector's name.
    const bool css = (letter && ctx.prefix.size() == 1
                      && (ctx.kind == K::CssProperty || ctx.kind == K::CssValue || ctx.kind == K::CssElement))
                     || (c == QLatin1Char(' ') && ctx.kind == K::CssValue && ctx.prefix.isEmpty())
                     || (c == QLatin1Char(':') && (ctx.kind == K::CssPseudoClass || ctx.kind == K::CssPseudoElement))
                     || (c == QLatin1Char('.') && ctx.kind == K::CssClass)
                     || (c == QLatin1Char('#') && ctx.kind == K::CssId)
                     || (c == QLatin1Char('@') && ctx.kind == K::CssAtRule);
    if (css) {
        refresh(true);
        return;
    }
    const bool opens =
        (c == QLatin1Char('<') && ctx.kind == K::ElementName) || (c == QLatin1Char('/') && ctx.kind == K::EndTagName)
        || (c == QLatin1Char(' ') && ctx.kind == K::AttributeName)
        || (c == QLatin1Char('&') && ctx.kind == K::Reference) || (c == QLatin1Char('#') && ctx.kind == K::Target)
        || ((c == QLatin1Char('"') || c == QLatin1Char('\'')) && ctx.kind == K::AttributeValue);
    if (opens)
        refresh(true);
}
