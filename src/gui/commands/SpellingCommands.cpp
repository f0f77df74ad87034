/*
 * Connects each window's spelling entries to its editor's SpellingMarks. attach() wires a window
 * once and greys the entries when dictionaries are unavailable; the language menu is filled anew
 * each time it opens. The chosen language lives in the window's SpellingMarks, where an empty name
 * stands for automatic.
 */
#include "gui/commands/SpellingCommands.h"

#include "core/spelling/SpellingLanguage.h"
#include "gui/assist/SpellingMarks.h"
#include "gui/documents/DocumentWindow.h"
#include "gui/editor/HtmlEditor.h"
#include "gui/platform/Dictionaries.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <algorithm>

void SpellingCommands::attach(DocumentWindow *w)
{
    SpellingMarks *marks = w->editor()->extension<SpellingMarks>();
    QObject::connect(marks, &SpellingMarks::statusMessage, w, [this](const QString &text) { status(text); });
    QMenu *languages = w->menus().menu(QStringLiteral("mnuToolsSpellingLanguage"));
    // Filling on opening keeps the list and its check mark in step with the installed dictionaries
    // and the current language.
    QObject::connect(languages, &QMenu::aboutToShow, w, [this, w] { fillLanguageMenu(w); });
    const QString why = Dictionaries::instance().unavailableReason();
    if (why.isEmpty())
        return;
    // Reached only when there is a reason to show. The mark is cleared too, so a greyed entry
    // doesn't look switched on.
    for (const char *name : {"mnuToolsSpelling", "mnuToolsNextMisspelling"}) {
        if (QAction *a = w->menus().action(QString::fromLatin1(name))) {
            a->setEnabled(false);
            a->setChecked(false);
            a->setToolTip(why);
        }
    }
    languages->menuAction()->setEnabled(false);
    languages->menuAction()->setToolTip(why);
    // QMenu hides its actions' tooltips unless told otherwise, and the reason would stay unseen.
    if (QMenu *tools = w->menus().menu(QStringLiteral("mnuTools")))
        tools->setToolTipsVisible(true);
}

void SpellingCommands::fillLanguageMenu(DocumentWindow *w)
{
    QMenu *menu = w->menus().menu(QStringLiteral("mnuToolsSpellingLanguage"));
    QAction *automatic = w->menus().action(QStringLiteral("mnuToolsSpellingAutomatic"));
    const QString current = w->editor()->extension<SpellingMarks>()->language();
    // Everything but the fixed automatic entry comes from the last filling. actions() returns a
    // copy of the list, so deleting while looping is fine.
    for (QAction *a : menu->actions())
        if (a != automatic)
            delete a;
    // Action groups are exclusive by default: ticking one language unticks the others.
    auto *group = new QActionGroup(menu);
    group->addAction(automatic);
    automatic->setChecked(current.isEmpty());
    menu->addSeparator()->setActionGroup(nullptr);
    // By the names the user reads, not the files'.
    QStringList names = Dictionaries::instance().installed();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return SpellingLanguage::displayName(a).localeAwareCompare(SpellingLanguage::displayName(b)) < 0;
    });
    for (const QString &name : std::as_const(names)) {
        QAction *a = menu->addAction(SpellingLanguage::displayName(name));
        a->setCheckable(true);
        // Compared by dictionary name, as language() returns that and not the displayed name.
        a->setChecked(name == current);
        group->addAction(a);
        // Listens to triggered, which setChecked() does not emit, so filling the menu never
        // changes the language.
        QObject::connect(a, &QAction::triggered, w, [this, w, name] { setLanguage(w, name); });
    }
}

void SpellingCommands::nextMisspelling(DocumentWindow *doc)
{
    if (!doc)
        return;
    SpellingMarks *marks = doc->editor()->extension<SpellingMarks>();
    if (!marks->isEnabled()) {
        status(QStringLiteral("Check Spelling is off."));
        return;
    }
    if (!marks->selectNext())
        status(QStringLiteral("No misspelled words."));
    // The editor takes the focus whether or not a word was found, but not when the check is off.
    doc->editor()->setFocus();
}

void SpellingCommands::setLanguage(DocumentWindow *doc, const QString &dictionary)
{
    if (doc)
        doc->editor()->extension<SpellingMarks>()->setLanguage(dictionary);
}

void SpellingCommands::status(const QString &text) const
{
    // Calling an empty std::function throws, so without a handler the message is dropped.
    if (m_showStatus)
        m_showStatus(text);
}
