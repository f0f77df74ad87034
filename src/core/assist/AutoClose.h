#pragma once

#include <QString>
#include <QVector>

// Closing tags as the user types: ">" of a start tag puts its end tag after
// the caret, "</" is completed with the innermost open element's name and
// ">".  Retyping what was put there by hand is absorbed, so typing whole
// pairs by hand gives exactly the typed text.
class AutoClose
{
public:
    // What the keystroke logic needs of an editor.  Offsets are the page's.
    class Surface
    {
    public:
        virtual ~Surface() = default;
        virtual int caret() const = 0;
        virtual void setCaret(int at) = 0;
        // Up to n characters before or after the caret.
        virtual QString before(int n) const = 0;
        virtual QString after(int n) const = 0;
        // Inserts at the caret as an undo step of its own, the caret staying before it.
        virtual void insertAhead(const QString &text) = 0;
        // Inserts at the caret as typing does, the caret after it.
        virtual void type(const QString &text) = 0;
    };

    // Before a typed character reaches the text: true when it was absorbed
    // (nothing to insert).  Text absorbed earlier that turns out not to be
    // retyped is put in first.
    bool beforeTyped(QChar c, Surface &s);
    // After a typed character reached the text: closes what it calls for.
    void afterTyped(QChar c, Surface &s);
    // The caret went elsewhere or the text changed other than by typing.
    void reset() { m_pending.clear(); }
    bool idle() const { return m_pending.isEmpty(); }
    // XML has no void elements: every start tag gets its end tag.
    void setVoidElements(bool known) { m_voidElements = known; }

private:
    struct Pending {
        QString text;      // what the editor inserted
        bool ahead = true; // after the caret (an end tag) or before it ("</" completion)
        int absorbed = 0;  // how much of it the user has retyped
        int origin = 0;    // the caret when the retyping began
    };
    QVector<Pending> m_pending;
    bool m_voidElements = true;
};
