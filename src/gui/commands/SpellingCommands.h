#pragma once

#include <QString>

#include <functional>

class DocumentWindow;

// Next Misspelling and Spelling Language; the Check Spelling switch is one
// of the Tools switches.
class SpellingCommands
{
public:
    using StatusHandler = std::function<void(const QString &)>;
    explicit SpellingCommands(const StatusHandler &showStatus) : m_showStatus(showStatus) {}

    // A new window: its language menu, its messages, and greyed entries
    // when no dictionary is installed.
    void attach(DocumentWindow *w);
    void nextMisspelling(DocumentWindow *doc);
    // Empty: each part of the page in its own declared language.
    void setLanguage(DocumentWindow *doc, const QString &dictionary);

private:
    void fillLanguageMenu(DocumentWindow *w);
    void status(const QString &text) const;

    StatusHandler m_showStatus;
};
