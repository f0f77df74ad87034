#pragma once

#include "core/assist/Completion.h"

#include <QFrame>

class QListWidget;

// The list of completions beside the caret.  It never takes the keyboard
// focus: the editor keeps typing and hands it the keys that move in it.
class CompletionPopup : public QFrame
{
    Q_OBJECT
public:
    explicit CompletionPopup(QWidget *parent);

    void show(const QVector<Completion::Item> &items, const QRect &caret);
    int current() const;
    // Up, Down, Page Up, Page Down, Home, End; false for any other key.
    bool move(int key);
    QListWidget *list() const { return m_list; }

Q_SIGNALS:
    void chosen(int row);

private:
    QListWidget *m_list;
};
