/*
 * Lets menu items share an access key: each press of the key moves the highlight to the next item
 * that has it, without triggering one.
 */
#include "gui/menus/AccessKeyMenu.h"

#include <QKeyEvent>

// In "Save && E&xit" the doubled ampersand is skipped and X is returned. Without a key the null
// QChar comes back, which matches no letter or digit typed.
QChar AccessKeyMenu::accessKey(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toUpper();
        ++i; // "&&" is a literal ampersand
    }
    return QChar();
}

void AccessKeyMenu::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool plainKey = !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (plainKey && text.size() == 1 && text.at(0).isLetterOrNumber()) {
        const QChar key = text.at(0).toUpper();
        QList<QAction *> sharing;
        for (QAction *a : actions())
            if (!a->isSeparator() && a->isVisible() && a->isEnabled() && accessKey(a->text()) == key)
                sharing.append(a);
        if (sharing.size() > 1) {
            // indexOf gives -1 when the active item is not among them, so -1 + 1 picks the first;
            // from the last one the remainder wraps round to it.
            const qsizetype current = sharing.indexOf(activeAction());
            QAction *next = sharing.at((current + 1) % sharing.size());
            // Walk there as the arrow keys do: setActiveAction would open a submenu at once.
            for (qsizetype steps = actions().size(); steps > 0 && activeAction() != next; --steps) {
                QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                QMenu::keyPressEvent(&down);
            }
            event->accept();
            return;
        }
    }
    QMenu::keyPressEvent(event);
}
