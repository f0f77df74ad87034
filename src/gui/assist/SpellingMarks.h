#pragma once

#include "core/spelling/SpellingText.h"
#include "gui/editor/EditorExtension.h"

#include <QFutureWatcher>
#include <QString>
#include <QTimer>
#include <QVector>

namespace SpellingCheck {
struct Job;
}

// Misspelled words of the page's text, underlined with a red wave; the
// pop-up on one offers suggestions, "Add to Dictionary" and "Ignore All".
// Only what the user sees is spelled: the lines on screen and a screen
// around them, in the background, when they come into view and a moment
// after typing pauses; the rest only when asked (F8).  A word being typed is
// judged once the caret leaves it.
class SpellingMarks : public EditorExtension
{
    Q_OBJECT
public:
    struct Mark {
        int start = 0;
        int length = 0;
        QString word;
        QString dictionary;
    };
    // What one check found, and for which state of the text.
    struct Outcome {
        int revision = 0;
        bool complete = false;
        int first = 0; // the part it covers when not complete
        int last = 0;
        QVector<Mark> marks;
        QStringList unchecked;                         // lang values no installed dictionary fits
        QVector<SpellingText::Checkpoint> checkpoints; // of a whole page's scan
        bool edited = false;                           // the lines of edits only
        bool window = false;                           // the lines on screen and around them
    };

    explicit SpellingMarks(HtmlEditor *editor);
    ~SpellingMarks() override;

    // The dictionary for the whole document; empty: each part's lang decides.
    void setLanguage(const QString &dictionary);
    QString language() const { return m_language; }

    // The marks the user sees: those of the word being typed wait.
    QVector<Mark> marks() const;
    // Checks the whole page now and waits for it.
    void checkNow();
    // Selects the next misspelled word after the caret, once round to the
    // top, spelling the text in slices as it goes; false when the page has none.
    bool selectNext();
    // How many words the checks so far have read (what spelling cost).
    qint64 wordsRead() const { return m_wordsRead; }

    void paint(QPainter &painter, int first, int last) override;
    bool addPopupEntries(QMenu *menu, int offset) override;

Q_SIGNALS:
    void statusMessage(const QString &text);
    // The marks are those of the text as it is: a check of the whole page,
    // or of the lines edited since the last one, has been applied.
    void checked();

protected:
    bool fitsType(FileType::Type type) const override
    {
        return FileType::traits(type).spelled != FileType::Spelled::Nothing;
    }
    void enabledChanged(bool on) override;
    void fileTypeChanged() override;

private:
    void contentsChanged(int at, int removed, int added);
    void caretMoved();
    void start();
    void viewMoved();
    // A check of the lines first..last (offsets), reading as little before them as it can.
    SpellingCheck::Job partJob(int first, int last, bool window) const;
    void apply(const Outcome &outcome);
    void reportUnchecked(const QStringList &langs);
    bool waiting(const Mark &m) const;
    const Mark *markAt(int offset) const;

    QVector<Mark> m_marks;
    QString m_language;
    QTimer m_delay;
    QTimer m_fullDelay;
    bool m_wholePage = false;
    // The edited stretch not checked since, and where a scan of it may start.
    int m_dirtyFrom = -1;
    int m_dirtyTo = -1;
    QVector<SpellingText::Checkpoint> m_checkpoints;
    QFutureWatcher<Outcome> m_watcher;
    int m_revision = 0;
    bool m_again = false;
    int m_typingAt = -1;
    // The stretch the last check of the view read; other lines coming on screen are spelled.
    int m_shownFrom = -1;
    int m_shownTo = -1;
    QTimer m_viewDelay;
    bool m_seeking = false;
    qint64 m_wordsRead = 0;
};
